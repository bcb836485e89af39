// A pull request's state from its answer, and the newest pull request of a
// pushed branch against a fake GitHub.

#include "foundation/HttpClient.h"
#include "foundation/Iso8601.h"
#include "trackers/GitHubClient.h"
#include "trackers/GitHubPullState.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"

#include <gtest/gtest.h>

namespace brx {
namespace {
namespace pull_state {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using trackers::PullState;

// The parse result is dereferenced unchecked, so pass only text that parses as an ISO 8601 date.
Timestamp at(const char16_t* text) { return *parseISO8601Date(text); }

TEST(PullState, MergedOpenOrClosed) {
    struct Row {
        QByteArray body;
        std::optional<PullState> state;
    };
    // A merge time that parses wins over the state, so even an "open" body reads as merged.
    // Without one the state decides, and the match is exact: "OPEN" is not "open" and falls to
    // closed. The time with ".25" seconds does not count as a merge time here, which leaves
    // closed. A state that is missing or not text gives no answer, even beside a valid merge time.
    const Row rows[] = {
        {R"({"state":"closed","merged_at":"2026-03-05T10:00:00Z"})", PullState::merged(at(u"2026-03-05T10:00:00Z"))},
        {R"({"state":"open","merged_at":"2026-03-05T10:00:00Z"})", PullState::merged(at(u"2026-03-05T10:00:00Z"))},
        {R"({"state":"open","merged_at":null})", PullState::open()},
        {R"({"state":"closed","merged_at":null})", PullState::closed()},
        {R"({"state":"closed","merged_at":"2026-03-05T10:00:00.25Z"})", PullState::closed()},
        {R"({"state":"OPEN"})", PullState::closed()},
        {R"({"merged_at":"2026-03-05T10:00:00Z"})", std::nullopt},
        {R"({"state":1})", std::nullopt},
        {"nope", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body.constData());
        EXPECT_EQ(trackers::pullStateFromPull(row.body), row.state);
    }
}

TEST(PullState, TheNewestPullRequestOfAPushedBranch) {
    FakeHttpServer server;
    HttpClient http;
    const GitHubClient client(http, server.url(QStringLiteral("/github")), QStringLiteral("t"));
    const PushedBranch branch{QStringLiteral("acme/tools"), QStringLiteral("fix-login"), std::nullopt};
    const QString path = QStringLiteral("/github/repos/acme/tools/pulls");
    struct Row {
        const char* why;
        QByteArray body;
        std::optional<qint64> number;
    };
    // The links are on github.com although the client talks to the local fake, and the row with
    // another host is dropped.
    const Row rows[] = {
        {"the first of the list",
         R"([{"html_url":"https://github.com/acme/tools/pull/9","created_at":"2026-03-05T10:00:00Z"},)"
         R"({"html_url":"https://github.com/acme/tools/pull/8","created_at":"2026-03-04T10:00:00Z"}])",
         9},
        {"none yet", "[]", std::nullopt},
        {"another host", R"([{"html_url":"https://evil.test/acme/tools/pull/9","created_at":"2026-03-05T10:00:00Z"}])",
         std::nullopt},
        {"no opening time", R"([{"html_url":"https://github.com/acme/tools/pull/9"}])", std::nullopt},
        {"not a list", R"({"message":"hi"})", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        server.on("GET", path, Reply::json(200, row.body));
        auto found = test::finish(trackers::pullRequestForBranch(client, branch));
        // Two layers: the outer value says the request worked, the inner one whether a pull
        // request was found. Every row answers 200, so even the body that is not a list must give
        // success with nothing inside.
        ASSERT_TRUE(found);
        ASSERT_EQ(found->has_value(), row.number.has_value());
        if (*found) {
            EXPECT_EQ((*found)->first.number, *row.number);
            EXPECT_EQ((*found)->first.repo, QStringLiteral("acme/tools"));
            EXPECT_EQ((*found)->second, at(u"2026-03-05T10:00:00Z"));
        }
    }
    // This refers to the first recorded request, so it has to be used before the list is cleared
    // below.
    const QUrlQuery& query = server.requests().front().query;
    // The owner is taken from "acme/tools" and put before the branch. Full decoding makes the
    // check independent of whether the colon was percent-encoded.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("head"), QUrl::FullyDecoded), QStringLiteral("acme:fix-login"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("state")), QStringLiteral("all"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("per_page")), QStringLiteral("1"));

    // Unlike an empty list, a refused request fails the outer value.
    server.on("GET", path, Reply::json(404, "gone"));
    EXPECT_FALSE(test::finish(trackers::pullRequestForBranch(client, branch)));

    // A repository text that names no single repository sends nothing.
    server.clearRequests();
    // "acme" has no second part, and "../.." has two parts made only of dots. Both give success
    // with nothing found, not an error.
    for (const char* repo : {"acme", "../.."}) {
        auto none = test::finish(
            trackers::pullRequestForBranch(client, PushedBranch{QString::fromLatin1(repo), QStringLiteral("x"), {}}));
        ASSERT_TRUE(none);
        EXPECT_FALSE(*none);
    }
    EXPECT_TRUE(server.requests().empty());
}

} // namespace pull_state
} // namespace
} // namespace brx

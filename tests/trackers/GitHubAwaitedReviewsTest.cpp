// The scan of the user's own pull requests that wait for a first review,
// against a fake GitHub: who is asked, since when, and which pull requests
// cost a request.

#include "foundation/HttpClient.h"
#include "foundation/Iso8601.h"
#include "trackers/GitHubAwaitedReviews.h"
#include "trackers/GitHubClient.h"
#include "trackers/GitHubSteps.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/GitHubSearchItems.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// Dereferences the result without a check, so it is meant for literals known to parse.
Timestamp at(const char16_t* text) { return *parseISO8601Date(text); }

// The update time is later than the dates in the pull request and its events, so a test can tell
// when it was used as the last resort.
trackers::ReviewRequest item(qint64 id = 11, qint64 number = 4) {
    trackers::ReviewRequest r;
    r.id = id;
    r.number = number;
    r.title = QStringLiteral("Speed up the index");
    r.url = QStringLiteral("https://github.com/acme/app/pull/") + QString::number(number);
    r.author = QStringLiteral("me");
    r.repo = QStringLiteral("acme/app");
    r.updatedAt = at(u"2026-03-05T08:00:00Z");
    return r;
}

TEST(AwaitedReview, ReviewersAndSinceWhenTheyWereAsked) {
    // Two reviewers are malformed on purpose: an object without a login and a bare string. Both
    // are skipped, and the team's name follows the people.
    const QByteArray pull =
        R"({"requested_reviewers":[{"login":"ana"},{"login":"bo"},{"id":3},"x"],"requested_teams":[{"name":"Platform"}],)"
        R"("created_at":"2026-03-01T10:00:00Z"})";
    // The newest usable event wins. The 09:00 request is older, the 12:00:00.5 one has fractional
    // seconds and does not parse, and "labeled" says nothing about reviews, so 11:00 is the
    // answer. Leaving draft counts as asking.
    const QByteArray events = R"([{"event":"review_requested","created_at":"2026-03-04T09:00:00Z"},)"
                              R"({"event":"ready_for_review","created_at":"2026-03-04T11:00:00Z"},)"
                              R"({"event":"review_requested","created_at":"2026-03-04T12:00:00.5Z"},)"
                              R"({"event":"labeled","created_at":"2026-03-04T13:00:00Z"}])";
    const std::optional<AwaitedReview> review = trackers::awaitedReviewFromPull(item(), pull, events);
    ASSERT_TRUE(review);
    EXPECT_EQ(review->reviewers, (TextList{"ana", "bo", "Platform"}));
    EXPECT_EQ(review->askedAt, at(u"2026-03-04T11:00:00Z"));
    EXPECT_EQ(review->repo, QStringLiteral("acme/app"));

    struct Row {
        const char* why;
        QByteArray pull;
        std::optional<QByteArray> events;
        std::optional<Timestamp> askedAt; // none: no record
    };
    // The rows walk down the fallbacks for the time: the events, then the opening date, then the
    // last update from the search. Unreadable or absent events merely lead to the next step,
    // whereas a pull request that cannot be read, or that asks nobody, gives no record.
    const Row rows[] = {
        {"no event: opened", pull, QByteArray("[]"), at(u"2026-03-01T10:00:00Z")},
        {"events not JSON", pull, QByteArray("<html>"), at(u"2026-03-01T10:00:00Z")},
        {"no events", pull, std::nullopt, at(u"2026-03-01T10:00:00Z")},
        {"no opening date: last update", R"({"requested_reviewers":[{"login":"ana"}]})", QByteArray("[]"),
         at(u"2026-03-05T08:00:00Z")},
        {"nobody asked", R"({"requested_reviewers":[],"requested_teams":[]})", QByteArray("[]"), std::nullopt},
        {"not JSON", "nope", QByteArray("[]"), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const std::optional<AwaitedReview> r = trackers::awaitedReviewFromPull(item(), row.pull, row.events);
        // Presence is compared first, so a row that expects no record fails here if one appears;
        // the times are compared when both sides have one.
        EXPECT_EQ(r.has_value(), row.askedAt.has_value());
        if (r && row.askedAt) {
            EXPECT_EQ(r->askedAt, *row.askedAt);
        }
    }
}

using test::gitHubSearchItem;

// Tracked and unchanged pull requests cost nothing; one whose events fail
// is seen but read again next time.
TEST(AwaitedReview, TheScanReadsOnlyWhatChangedAndRetriesWhatFailed) {
    FakeHttpServer server;
    HttpClient http;
    const GitHubClient client(http, server.url(QStringLiteral("/github")), QStringLiteral("t"));
    // Ids 1 to 4 go with numbers 10 to 40. The results are keyed by id, while the request paths
    // use the number.
    server.on("GET", QStringLiteral("/github/search/issues"),
              Reply::json(200, R"({"total_count":4,"items":[)" + gitHubSearchItem(1, 10, "2026-03-05T08:00:00Z") + "," +
                                   gitHubSearchItem(2, 20, "2026-03-05T08:00:00Z") + "," +
                                   gitHubSearchItem(3, 30, "2026-03-05T08:00:00Z") + "," +
                                   gitHubSearchItem(4, 40, "2026-03-05T09:00:00Z") + "]}"));
    // All four get working replies, even the two that should be skipped, so a needless read shows
    // up in the counts below and not as an error. For 30 the pull request loads and just its
    // events fail.
    for (const int n : {10, 20, 30, 40}) {
        server.on("GET", QStringLiteral("/github/repos/acme/app/pulls/%1").arg(n),
                  Reply::json(200, R"({"requested_reviewers":[{"login":"ana"}],"created_at":"2026-03-01T10:00:00Z"})"));
        server.on("GET", QStringLiteral("/github/repos/acme/app/issues/%1/events").arg(n),
                  Reply::json(n == 30 ? 502 : 200, "[]"));
    }
    // 1 is tracked already; 2 is unchanged since it was read; 4 changed.
    const std::map<qint64, Timestamp> checked{{2, at(u"2026-03-05T08:00:00Z")}, {4, at(u"2026-03-05T08:00:00Z")}};
    // Pull request 3 is neither tracked nor in the checked map, so it is read for the first time.
    // For 4 the stored time is an hour older than the one the search reports.
    auto scan = test::finish(trackers::awaitedReviews(client, {1}, checked));
    ASSERT_TRUE(scan);
    // One pull request that fails to load does not make the scan incomplete.
    EXPECT_TRUE(scan->complete);
    // Skipped and failed pull requests are listed too, because the search alone shows that they
    // are open.
    EXPECT_EQ(scan->stillOpen, (std::set<qint64>{1, 2, 3, 4}));
    ASSERT_EQ(scan->reviews.size(), 1u);
    EXPECT_EQ(scan->reviews[0].id, 4);
    // Holds the newly read entries, not the whole map: 2 was skipped and is not repeated. Leaving
    // out 3 is what makes the next scan read it again.
    EXPECT_EQ(scan->checked, (std::map<qint64, Timestamp>{{4, at(u"2026-03-05T09:00:00Z")}}));
    EXPECT_EQ(server.count(QStringLiteral("/github/repos/acme/app/pulls/10")), 0);
    EXPECT_EQ(server.count(QStringLiteral("/github/repos/acme/app/pulls/20")), 0);
    // A single request shows that the failure is not retried within the same scan.
    EXPECT_EQ(server.count(QStringLiteral("/github/repos/acme/app/issues/30/events")), 1);
    // The search has to come first, since it supplies the pull requests to read.
    const FakeHttpServer::Request& search = server.requests().front();
    EXPECT_EQ(search.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
              QStringLiteral("is:open is:pr author:@me review:none draft:false archived:false"));
    EXPECT_EQ(search.query.queryItemValue(QStringLiteral("sort")), QStringLiteral("created"));

    server.on("GET", QStringLiteral("/github/search/issues"), Reply::json(500, "down"));
    // A failed search gives no scan at all. An empty one would look as if no pull request were
    // open any more.
    EXPECT_FALSE(test::finish(trackers::awaitedReviews(client, {}, {})));
}

} // namespace
} // namespace brx

// The scan of the user's own pull requests with changes requested, against
// a fake GitHub: which requests still stand, and which pull requests cost a
// request.

#include "foundation/HttpClient.h"
#include "foundation/Iso8601.h"
#include "trackers/GitHubChangeRequests.h"
#include "trackers/GitHubClient.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/GitHubSearchItems.h"

#include <gtest/gtest.h>

namespace brx {
namespace {
namespace change_requests {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// There is no check that the text parsed, so pass it well-formed literals.
Timestamp at(const char16_t* text) { return *parseISO8601Date(text); }

// The record takes its id, number, repository and link from this search item, as the checks on two
// standing requests show; the pull request JSON in this test carries none of them.
trackers::ReviewRequest item() {
    trackers::ReviewRequest r;
    r.id = 11;
    r.number = 4;
    r.title = QStringLiteral("Speed up the index");
    r.url = QStringLiteral("https://github.com/acme/app/pull/4");
    r.author = QStringLiteral("me");
    r.repo = QStringLiteral("acme/app");
    r.updatedAt = at(u"2026-03-05T08:00:00Z");
    return r;
}

// Glues the JSON together without escaping, so the arguments must not contain quotes or
// backslashes. A null time or commit leaves its key out, which differs from sending an empty
// string. The default commit "B" matches the head used in the tests.
QByteArray review(const char* login, const char* state, const char* time, const char* commit = "B",
                  const char* body = "") {
    QByteArray r = QByteArray(R"({"user":{"login":")") + login + R"("},"state":")" + state + R"(","body":")" + body +
                   R"(")";
    if (time)
        r += QByteArray(R"(,"submitted_at":")") + time + R"(")";
    if (commit)
        r += QByteArray(R"(,"commit_id":")") + commit + R"(")";
    return r + "}";
}

// The body starts as "[", so a length above 1 means an entry is already there and a comma is due.
// Entries may be any JSON value, which lets a test slip in ones that are not reviews.
JSONValue reviews(std::initializer_list<QByteArray> entries) {
    QByteArray body = "[";
    for (const QByteArray& e : entries)
        body += (body.size() > 1 ? "," : "") + e;
    return *JSONValue::parse(body + "]");
}

TEST(ChangeRequest, OnlyTheLatestDecisiveReviewOfEachOtherReviewerOnTheHeadStands) {
    // Sets the three facts a review is judged by: the head commit B, the author me, whose own
    // reviews do not count, and cy, who has been asked again and so no longer blocks.
    const QByteArray pull = R"({"head":{"sha":"B"},"user":{"login":"me"},"requested_reviewers":[{"login":"cy"}]})";
    struct Row {
        const char* why;
        QByteArray pull;
        JSONValue reviews;
        TextList stands; // empty: no record
    };
    // For each reviewer the latest approval, dismissal or request for changes decides, and a later
    // comment alters nothing. Latest goes by submission time, not by place in the list: changes at
    // 10:00 outlast an approval from 09:00 that is listed after them. On equal times the later
    // entry wins. A review whose time is absent or has fractional seconds is dropped.
    const Row rows[] = {
        {"changes then approval", pull,
         reviews({review("ana", "CHANGES_REQUESTED", "2026-03-04T09:00:00Z"),
                  review("ana", "APPROVED", "2026-03-04T10:00:00Z")}),
         {}},
        {"changes then a comment", pull,
         reviews({review("ana", "CHANGES_REQUESTED", "2026-03-04T09:00:00Z"),
                  review("ana", "COMMENTED", "2026-03-04T10:00:00Z")}),
         {"ana"}},
        {"asked again", pull, reviews({review("cy", "CHANGES_REQUESTED", "2026-03-04T09:00:00Z")}), {}},
        {"on an older commit", pull, reviews({review("ana", "CHANGES_REQUESTED", "2026-03-04T09:00:00Z", "A")}), {}},
        {"no commit while the head is known", pull,
         reviews({review("ana", "CHANGES_REQUESTED", "2026-03-04T09:00:00Z", nullptr)}), {}},
        {"head unknown: any commit", R"({"user":{"login":"me"}})",
         reviews({review("ana", "CHANGES_REQUESTED", "2026-03-04T09:00:00Z", "A")}), {"ana"}},
        {"the author's own review", pull, reviews({review("me", "CHANGES_REQUESTED", "2026-03-04T09:00:00Z")}), {}},
        {"no time", pull, reviews({review("ana", "CHANGES_REQUESTED", nullptr)}), {}},
        {"fractional time", pull, reviews({review("ana", "CHANGES_REQUESTED", "2026-03-04T09:00:00.5Z")}), {}},
        {"an earlier review later in the list", pull,
         reviews({review("ana", "CHANGES_REQUESTED", "2026-03-04T10:00:00Z"),
                  review("ana", "APPROVED", "2026-03-04T09:00:00Z")}),
         {"ana"}},
        {"same time: the later entry wins", pull,
         reviews({review("ana", "CHANGES_REQUESTED", "2026-03-04T10:00:00Z"),
                  review("ana", "DISMISSED", "2026-03-04T10:00:00Z")}),
         {}},
        {"pull not JSON", "nope", reviews({review("ana", "CHANGES_REQUESTED", "2026-03-04T09:00:00Z")}), {}},
        {"reviews not an array", pull, *JSONValue::parse("{}"), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const std::optional<ChangeRequest> r = trackers::changeRequestFromReviews(item(), row.pull, row.reviews);
        // An empty list stands for no record in this table.
        EXPECT_EQ(r ? r->reviewers : TextList{}, row.stands);
    }

    // Two standing requests: the newest reviewer first, with its text and time.
    const std::optional<ChangeRequest> two = trackers::changeRequestFromReviews(
        item(), pull,
        reviews({review("ana", "CHANGES_REQUESTED", "2026-03-04T10:00:00Z", "B", "Rename it"),
                 review("bo", "CHANGES_REQUESTED", "2026-03-04T11:00:00Z", "B", "Add a test"), "[]", "7"}));
    // The trailing "[]" and "7" among the reviews are not objects; they are passed over without
    // spoiling the two real ones.
    ASSERT_TRUE(two);
    EXPECT_EQ(two->reviewers, (TextList{"bo", "ana"}));
    // Text and time both come from bo's review at 11:00, the newest one, so they belong to the
    // first name in the list. Ana's "Rename it" from 10:00 is not carried along.
    EXPECT_EQ(two->body, QStringLiteral("Add a test"));
    EXPECT_EQ(two->at, at(u"2026-03-04T11:00:00Z"));
    EXPECT_EQ(two->id, 11);
    EXPECT_EQ(two->number, 4);
    EXPECT_EQ(two->repo, QStringLiteral("acme/app"));
    EXPECT_EQ(two->url, Url(QStringLiteral("https://github.com/acme/app/pull/4")));
}

using test::gitHubSearchItem;

// An unchanged pull request costs nothing; one whose reviews fail is seen
// but read again next time; a draft takes part; the second pass with
// nothing changed costs the search alone.
TEST(ChangeRequest, TheScanReadsOnlyWhatChangedAndRetriesWhatFailed) {
    FakeHttpServer server;
    HttpClient http;
    const GitHubClient client(http, server.url(QStringLiteral("/github")), QStringLiteral("t"));
    server.on("GET", QStringLiteral("/github/search/issues"),
              Reply::json(200, R"({"total_count":4,"items":[)" + gitHubSearchItem(1, 10, "2026-03-05T08:00:00Z") + "," +
                                   gitHubSearchItem(2, 20, "2026-03-05T08:00:00Z", true) + "," +
                                   gitHubSearchItem(3, 30, "2026-03-05T08:00:00Z") + "," +
                                   gitHubSearchItem(4, 40, "2026-03-05T09:00:00Z") + "]}"));
    // Kept as raw bytes because it is the body of a reply, unlike the parsed value that the
    // reviews helper returns.
    const QByteArray standing = "[" + review("ana", "CHANGES_REQUESTED", "2026-03-04T09:00:00Z") + "]";
    // Each number stands for one outcome: 10 should be skipped, 20 has a standing request, 30
    // fails on its reviews and 40 has none. Since 10 would also answer with a standing request,
    // reading it by mistake would add a second change.
    for (const int n : {10, 20, 30, 40}) {
        server.on("GET", QStringLiteral("/github/repos/acme/app/pulls/%1").arg(n),
                  Reply::json(200, R"({"head":{"sha":"B"},"user":{"login":"me"}})"));
        server.on("GET", QStringLiteral("/github/repos/acme/app/pulls/%1/reviews").arg(n),
                  n == 30 ? Reply::json(502, "down") : Reply::json(200, n == 40 ? "[]" : standing));
    }
    // 1 is unchanged since it was read; 4 changed.
    std::map<qint64, Timestamp> checked{{1, at(u"2026-03-05T08:00:00Z")}, {4, at(u"2026-03-05T08:00:00Z")}};
    // Here 1 has the same time as in the search and is skipped, 4 is an hour behind, and 2 and 3
    // are not in the map, so those three are read.
    auto scan = test::finish(trackers::changeRequests(client, checked));
    ASSERT_TRUE(scan);
    EXPECT_TRUE(scan->complete);
    // Comes from the search, so the skipped 1 and the failed 3 are included.
    EXPECT_EQ(scan->stillOpen, (std::set<qint64>{1, 2, 3, 4}));
    ASSERT_EQ(scan->changes.size(), 1u);
    EXPECT_EQ(scan->changes[0].id, 2);
    // Settled means read with nothing standing, so a request recorded earlier no longer holds. The
    // failed 3 must not appear here, as nothing is known about its reviews, and neither does 1,
    // which was not read.
    EXPECT_EQ(scan->settled, (std::set<qint64>{4}));
    // The times are those of the search results. With 3 left out, the next pass reads it again.
    EXPECT_EQ(scan->checked,
              (std::map<qint64, Timestamp>{{2, at(u"2026-03-05T08:00:00Z")}, {4, at(u"2026-03-05T09:00:00Z")}}));
    EXPECT_EQ(server.count(QStringLiteral("/github/repos/acme/app/pulls/10")), 0);
    EXPECT_EQ(server.count(QStringLiteral("/github/repos/acme/app/pulls/30/reviews")), 1);
    // The search is the first request, and the pull requests it finds are read after it.
    const FakeHttpServer::Request& search = server.requests().front();
    EXPECT_EQ(search.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
              QStringLiteral("is:open is:pr author:@me review:changes_requested archived:false"));
    EXPECT_EQ(search.query.queryItemValue(QStringLiteral("sort")), QStringLiteral("updated"));
    // Request 0 is the search, 1 is the first changed pull request and 2 is its reviews. The index
    // therefore depends on the pull request being read before its reviews, one read at a time.
    const FakeHttpServer::Request& reviewsRead = server.requests().at(2);
    // 100 is the largest page GitHub serves; its default of 30 would need more pages for a long
    // review history.
    EXPECT_EQ(reviewsRead.query.queryItemValue(QStringLiteral("per_page")), QStringLiteral("100"));

    // Once 3 reads again, a pass with nothing changed costs one search.
    server.on("GET", QStringLiteral("/github/repos/acme/app/pulls/30/reviews"), Reply::json(200, "[]"));
    // A scan returns just the entries it read, so they are merged into the old map. Replacing the
    // map would lose 1, and the next pass would read it again.
    for (const auto& [id, time] : scan->checked)
        checked[id] = time;
    auto second = test::finish(trackers::changeRequests(client, checked));
    ASSERT_TRUE(second);
    // Now that its reviews load and are empty, 3 moves from failed to settled, while the other
    // three match their stored times.
    EXPECT_EQ(second->settled, (std::set<qint64>{3}));
    // Records for 3 the time the search gives, which completes the map for the third pass.
    checked[3] = at(u"2026-03-05T08:00:00Z");
    // The server's log keeps growing over all passes, so the cost of one pass is a difference.
    const std::size_t before = server.requests().size();
    auto third = test::finish(trackers::changeRequests(client, checked));
    ASSERT_TRUE(third);
    EXPECT_EQ(server.requests().size() - before, 1u);
    // Empty lists mean that nothing was read, not that no request stands: the one on 2 is still
    // open and is simply not reported again.
    EXPECT_TRUE(third->changes.empty() && third->settled.empty() && third->checked.empty());

    server.on("GET", QStringLiteral("/github/search/issues"), Reply::json(500, "down"));
    // When the search itself fails the result is absent, which a caller can tell apart from the
    // empty but valid scan above.
    EXPECT_FALSE(test::finish(trackers::changeRequests(client, {})));
}

} // namespace change_requests
} // namespace
} // namespace brx

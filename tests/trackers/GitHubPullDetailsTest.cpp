// A review card's pull request details against a fake GitHub: the size, the
// check runs of the head commit, and which cards are read in one pass.

#include "trackers/GitHubPullDetails.h"
#include "foundation/APIError.h"
#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"
#include "model/records/PullDetails.h"
#include "trackers/GitHubClient.h"
#include "trackers/GitHubSteps.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {
namespace pull_details {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using C = PullDetails::Checks;

// A table for the summary of check runs: a body goes in, and a state comes out with the number of
// failed runs. Failure outranks running, running outranks passed, and a body without a single run
// has no state at all, which is different from having passed.
TEST(PullDetails, CheckRunsSummarised) {
    struct Row {
        const char* why;
        QByteArray body;
        std::optional<C> checks;
        qint64 failed;
    };
    // In "every failing conclusion" the first four count, while "stale" and the number 7 don't,
    // which gives 4. The runs there have no status, so a failure counts even without "completed".
    // An entry that is no object can't be shown to have finished, so it holds the result at
    // running.
    const Row rows[] = {
        {"all completed, none failing",
         R"({"check_runs":[{"status":"completed","conclusion":"success"},{"status":"completed","conclusion":"skipped"},)"
         R"({"status":"completed","conclusion":"neutral"}]})",
         C::passed, 0},
        {"one in progress", R"({"check_runs":[{"status":"completed","conclusion":"success"},{"status":"in_progress"}]})",
         C::running, 0},
        {"failure wins over running",
         R"({"check_runs":[{"status":"completed","conclusion":"startup_failure"},{"status":"queued"}]})", C::failed, 1},
        {"every failing conclusion",
         R"({"check_runs":[{"conclusion":"failure"},{"conclusion":"timed_out"},{"conclusion":"cancelled"},)"
         R"({"conclusion":"action_required"},{"conclusion":"stale"},{"conclusion":7}]})",
         C::failed, 4},
        {"a run that is no object", R"({"check_runs":[{"status":"completed","conclusion":"success"},3]})", C::running,
         0},
        {"no runs", R"({"check_runs":[]})", std::nullopt, 0},
        {"no list", R"({"total_count":0})", std::nullopt, 0},
        {"not JSON", "<html>", std::nullopt, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The count is 0 in each state but failed; the pull request's details below leave it unset
        // instead.
        EXPECT_EQ(trackers::summarizeChecks(row.body), std::pair(row.checks, row.failed));
    }
}

// The size, then the checks of the head commit: mixed, 403 and 404 keep the
// size without checks, another refusal fails the read.
TEST(PullDetails, OnePullRequestAndItsChecksAreRead) {
    FakeHttpServer server;
    HttpClient http;
    const GitHubClient client(http, server.url(QStringLiteral("/github")), QStringLiteral("t"));
    const PullRequestRef pull{QStringLiteral("acme/app"), 7, Url(QStringLiteral("https://github.com/acme/app/pull/7"))};
    // The time the details are read for. It is passed through unchanged and ends up as the last
    // member of the result.
    const Timestamp readFor{1'000'000};
    // The head's "abc" becomes part of the path of the check runs. 25.9 is there to show that a
    // fraction is cut off: the result has 25.
    server.on("GET", QStringLiteral("/github/repos/acme/app/pulls/7"),
              Reply::json(200, R"({"changed_files":12,"additions":340,"deletions":25.9,"head":{"sha":"abc"}})"));
    struct Row {
        int status;
        QByteArray runs;
        bool ok;
        std::optional<C> checks;
        // Set only when checks failed: two failing runs give 2, while passed and running give
        // nullopt and not 0.
        std::optional<qint64> failed;
    };
    const Row rows[] = {
        {200, R"({"check_runs":[{"status":"completed","conclusion":"failure"},{"status":"completed","conclusion":"cancelled"}]})",
         true, C::failed, 2},
        {200, R"({"check_runs":[{"status":"completed","conclusion":"success"}]})", true, C::passed, std::nullopt},
        {200, R"({"check_runs":[{"status":"in_progress"}]})", true, C::running, std::nullopt},
        {403, "forbidden", true, std::nullopt, std::nullopt},
        {404, "not found", true, std::nullopt, std::nullopt},
        {500, "down", false, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        // Registered anew for each row and takes the place of the last row's answer. The route for
        // the size stays the same throughout.
        server.on("GET", QStringLiteral("/github/repos/acme/app/commits/abc/check-runs"), Reply::json(row.status, row.runs));
        auto details = test::finish(trackers::pullDetails(client, pull, readFor));
        // Asserted, so a result that differs from the row's ok ends the test before the details
        // are read.
        ASSERT_EQ(details.has_value(), row.ok);
        if (!details)
            continue;
        EXPECT_EQ(*details, (PullDetails{12, 340, 25, row.checks, row.failed, readFor}));
    }
    // Asks for up to 100 runs in the one request.
    EXPECT_EQ(server.requests().back().query.queryItemValue(QStringLiteral("per_page")), QStringLiteral("100"));

    // Without a head commit nothing more is asked; missing sizes read 0.
    server.clearRequests();
    // The size given as text, "3", isn't converted and counts as missing.
    server.on("GET", QStringLiteral("/github/repos/acme/app/pulls/7"), Reply::json(200, R"({"additions":"3"})"));
    auto bare = test::finish(trackers::pullDetails(client, pull, readFor));
    ASSERT_TRUE(bare);
    EXPECT_EQ(*bare, (PullDetails{0, 0, 0, std::nullopt, std::nullopt, readFor}));
    EXPECT_EQ(server.requests().size(), 1u);

    // A 200 whose body isn't JSON fails the read, unlike the valid object above that merely lacks
    // members.
    server.on("GET", QStringLiteral("/github/repos/acme/app/pulls/7"), Reply::json(200, "nope"));
    EXPECT_FALSE(test::finish(trackers::pullDetails(client, pull, readFor)));
}

// One pass reads the first ten cards that lack current details, in list
// order; a card whose link is no pull request or whose read fails keeps its
// place; a card done while its read was out gets nothing.
TEST(PullDetails, APassReadsTheFirstTenReviewCardsWithoutCurrentDetails) {
    FakeHttpServer server;
    // Declared before the model, which is given its address, so it is destroyed after the model.
    HttpClient http;
    test::ModelWorld world;
    AppModelEnv env = world.env();
    env.endpoints = Endpoints::under(server.baseUrl());
    env.http = &http;
    OwnedModel modelOwned(env);
    AppModel& model = *modelOwned;
    // receivedAt differs from card to card, 1002 for card 2, so details stamped with another
    // card's time would be noticed.
    const auto card = [](int n) {
        Loop l;
        l.id = QStringLiteral("github:%1").arg(n);
        l.source = Loop::Source::github;
        l.kind = Loop::Kind::review;
        l.status = Loop::Status::open;
        l.receivedAt = Timestamp{1000.0 + n};
        l.link = Url(QStringLiteral("https://github.com/acme/app/pull/%1").arg(n));
        return l;
    };
    std::vector<Loop> cards;
    Loop demo = card(90), reply = card(91), current = card(92), stale = card(93);
    demo.isDemo = true;
    reply.kind = Loop::Kind::reply;
    // Details are current when their time equals the card's receivedAt. The stale card's are for 5
    // while the card is from 1093, so it has to be read again.
    current.pullDetails = PullDetails{1, 1, 1, std::nullopt, std::nullopt, current.receivedAt};
    stale.pullDetails = PullDetails{1, 1, 1, std::nullopt, std::nullopt, Timestamp{5}};
    cards = {demo, reply, current};
    for (int n = 1; n <= 12; ++n) {
        cards.push_back(card(n));
        // A link to an issue has nothing to read, yet the card still takes one of the ten places.
        if (n == 1)
            cards.back().link = Url(QStringLiteral("https://github.com/acme/app/issues/1"));
        // Puts the stale card seventh among those that lack details: 1 to 6, then 93, then 7, 8
        // and 9 make ten.
        if (n == 6)
            cards.push_back(stale);
    }
    coreState(model).setLoops(cards);
    // Cards that must be passed over get a good answer too, so their missing details can't be
    // blamed on a missing route.
    for (const int n : {2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 90, 91, 92, 93})
        server.on("GET", QStringLiteral("/github/repos/acme/app/pulls/%1").arg(n),
                  Reply::json(200, R"({"changed_files":2,"additions":3,"deletions":1})"));
    // These two replace the answers just registered for cards 3 and 5: one fails, the other marks
    // its card done before the good answer goes out.
    server.on("GET", QStringLiteral("/github/repos/acme/app/pulls/3"), Reply::json(502, "down"));
    server.on("GET", QStringLiteral("/github/repos/acme/app/pulls/5"), [&](const FakeHttpServer::Request&) {
        changeLoop(model, QStringLiteral("github:5"), [](Loop& l) { l.status = Loop::Status::done; });
        return Reply::json(200, R"({"changed_files":2,"additions":3,"deletions":1})");
    });
    test::finish(trackers::refreshPullDetails(model, QStringLiteral("t")));

    const auto details = [&](int n) {
        // Returns a copy of what the card holds now, so it has to be called after the refresh.
        return findLoop(model, QStringLiteral("github:%1").arg(n))->pullDetails;
    };
    // Cards 1 to 9 and the stale one are the ten.
    for (const int n : {2, 4, 7, 8, 9, 93}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(details(n));
        // The stamp is the card's own receivedAt. For the stale card that means 1093 in place of
        // the old 5.
        EXPECT_EQ(*details(n), (PullDetails{2, 3, 1, std::nullopt, std::nullopt, Timestamp{1000.0 + n}}));
    }
    // Different reasons meet here: 1 has no pull request link, 3 failed, 5 was done in the
    // meantime, 10 to 12 are past the limit, 90 is a sample and 91 is no review.
    for (const int n : {1, 3, 5, 10, 11, 12, 90, 91})
        EXPECT_FALSE(details(n)) << n;
    // No request at all, which missing details alone wouldn't prove. The current card 92 belongs
    // here and not above, because it keeps the details it had.
    for (const int n : {10, 11, 12, 90, 91, 92})
        EXPECT_EQ(server.count(QStringLiteral("/github/repos/acme/app/pulls/%1").arg(n)), 0) << n;
    // The failed read isn't tried again within the pass.
    EXPECT_EQ(server.count(QStringLiteral("/github/repos/acme/app/pulls/3")), 1);
}

} // namespace pull_details
} // namespace
} // namespace brx

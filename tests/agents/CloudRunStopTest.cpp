// Stopping a fix's cloud run against a fake GitHub: the run cancelled, the
// issue and the pull request closed, and what could not be closed named in
// the toast with a way to it.

#include "agents/CloudRunStop.h"
#include "foundation/APIError.h"
#include "foundation/Iso8601.h"
#include "foundation/Keychain.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/AgentsState.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "model/records/PeopleBook.h"
#include "trackers/CursorClient.h"

#include "tests/support/Async.h"
#include "tests/support/FakeCursor.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"

#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// Runs stopFix on a fix card against local fake servers and checks what was requested, what the
// toast says and what is left on the model. The card names three things to close: the cloud run,
// the issue and the pull request. The first test takes the GitHub Actions lane, the others the
// Cursor lane, where the run is cancelled at Cursor while the issue and pull request still go to
// GitHub. The remaining tests cover a second stop during the first and a card that disappears
// midway.
const QString kCard = QStringLiteral("fix:export");

// The card has an issue, a pull request and a run on the GitHub Actions lane, all in acme/app, so
// a full stop has three things to close. cursorFix builds on it and changes only the run.
Loop runningFix() {
    Loop card = test::fixCard(kCard, QStringLiteral("Fix \"Export crash\""));
    card.promise->issue = FiledIssue{FiledIssue::Tracker::github, QStringLiteral("#42"),
                                     Url(QStringLiteral("https://github.com/acme/app/issues/42"))};
    card.promise->pullRequest =
        PullRequestRef{QStringLiteral("acme/app"), 7, Url(QStringLiteral("https://github.com/acme/app/pull/7"))};
    CloudRun run;
    run.lane = CloudLane::githubAction;
    run.agentName = QStringLiteral("Claude");
    run.repo = QStringLiteral("acme/app");
    run.title = QStringLiteral("Fix export");
    run.startedAt = *parseISO8601Date(QStringLiteral("2026-03-05T10:00:00Z"));
    card.promise->cloudRun = run;
    return card;
}

TEST(CloudRunStop, ClosesWhatItCanAndOffersTheRest) {
    // The listed run was created five seconds after the card's startedAt and has the same title as
    // the card's run. Its id, 9, is the one in the cancel route registered below.
    const QByteArray activeRun =
        R"({"workflow_runs":[{"id":9,"event":"issues","created_at":"2026-03-05T10:00:05Z","status":"in_progress","display_title":"Fix export"}]})";
    struct Row {
        const char* name;
        bool token;
        Reply pullClose;
        const char* toast;
        const char* offer; // "" for none
        int requests;
    };
    // Four requests are one GET for the list of runs, one POST to cancel, and one PATCH each for
    // the issue and the pull request. A refused pull request still costs its request, so that row
    // also expects 4; without a token nothing is sent. The offered button leads to the first thing
    // left open: the run without a token, or #7 when only that failed.
    const Row rows[] = {
        {"all closed", true, Reply::json(200, "{}"), "Stopped Claude: closed Claude's run, #42, and pull request #7.", "", 4},
        {"pull request refused", true, Reply::json(403, "{}"),
         "Stopped Claude: closed Claude's run and #42. Close pull request #7 yourself; Brenvix couldn't.", "Open #7", 4},
        {"no token", false, Reply::json(200, "{}"),
         "Stopped Claude. Close Claude's run, in GitHub Actions, #42, and pull request #7 yourself; Brenvix couldn't.",
         "Open GitHub Actions", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new world for each row keeps requests, secrets and toasts from carrying over.
        test::ServedModelWithSecrets world;
        AppModel& model = *world.model;
        if (row.token)
            sourcesState(model).setSecrets({{QString(Keychain::githubToken), QStringLiteral("ghp_token")}});
        coreState(model).setLoops({runningFix()});
        // The routes are registered in the row without a token too, so its count of 0 shows that
        // no call was tried, not that one failed.
        world.server.on("GET", QStringLiteral("/github/repos/acme/app/actions/runs"), Reply::json(200, activeRun));
        world.server.on("POST", QStringLiteral("/github/repos/acme/app/actions/runs/9/cancel"), Reply::json(202, "{}"));
        world.server.on("PATCH", QStringLiteral("/github/repos/acme/app/issues/42"), Reply::json(200, "{}"));
        world.server.on("PATCH", QStringLiteral("/github/repos/acme/app/pulls/7"), row.pullClose);
        test::finish(agents::stopFix(&model, kCard));
        EXPECT_EQ(int(world.server.requests().size()), row.requests);
        ASSERT_TRUE(coreState(model).toast());
        EXPECT_EQ(coreState(model).toast()->text, QString::fromUtf8(row.toast));
        // The toast needs attention exactly when it has an offer, that is, when something was left
        // for the user to close.
        EXPECT_EQ(coreState(model).toast()->needsAttention, *row.offer != 0);
        EXPECT_EQ(coreState(model).toast()->offer ? coreState(model).toast()->offer->buttonText() : QString(),
                  QString::fromUtf8(row.offer));
        const Loop& card = *findLoop(model, kCard);
        // These hold in every row, even when nothing could be closed: the run is marked stopped,
        // the pull request is taken off the card, and the card leaves stoppingFixes so it does not
        // stay marked as in progress.
        EXPECT_TRUE(card.promise->cloudRun->stoppedAt);
        EXPECT_FALSE(card.promise->pullRequest);
        EXPECT_TRUE(agentsState(model).stoppingFixes().empty());
        // A stopped run is not stopped again.
        world.server.clearRequests();
        // The requests were cleared just before, so an empty list means that stoppedAt, set by the
        // first stop, keeps a second one from reaching the server.
        test::finish(agents::stopFix(&model, kCard));
        EXPECT_TRUE(world.server.requests().empty());
    }
}

// A fix card whose run is at Cursor as agent "bc-1", run "r-1".
Loop cursorFix() {
    Loop card = runningFix();
    card.promise->cloudRun->lane = CloudLane::cursorAPI;
    card.promise->cloudRun->agentName = QStringLiteral("Cursor");
    card.promise->cloudRun->cursorAgent = QStringLiteral("bc-1");
    card.promise->cloudRun->cursorRun = QStringLiteral("r-1");
    return card;
}

// A served model with a second fake server for Cursor beside the one for GitHub. Both secrets are
// set, so a test that wants one missing must set the secrets again.
struct CursorWorld : test::ServedModelWithSecrets {
    test::FakeCursor cursor;
    CursorWorld() {
        // The base address is set by a free function and not on the model, so it would outlast
        // this world; the destructor puts the real address back.
        trackers::setCursorAPIBase(cursor.base());
        cursor.setRun(QStringLiteral("bc-1"), QStringLiteral("r-1"), {});
        sourcesState(*model).setSecrets({{QString(Keychain::githubToken), QStringLiteral("ghp_token")},
                                         {QString(Keychain::cursorApiKey), QStringLiteral("ck")}});
        // The pull request routes differ by repository. The one for mallory/app would answer 200,
        // so a close sent there by mistake would succeed and only the count of requests would
        // reveal it.
        server.on("PATCH", QStringLiteral("/github/repos/acme/app/issues/42"), Reply::json(200, "{}"));
        server.on("PATCH", QStringLiteral("/github/repos/acme/app/pulls/7"), Reply::json(200, "{}"));
        server.on("PATCH", QStringLiteral("/github/repos/Acme/App/pulls/7"), Reply::json(200, "{}"));
        server.on("PATCH", QStringLiteral("/github/repos/mallory/app/pulls/7"), Reply::json(200, "{}"));
    }
    ~CursorWorld() { trackers::setCursorAPIBase(QUrl(QStringLiteral("https://api.cursor.com"))); }
    // Compares method and exact path, letter case included, so Acme/App and acme/app are counted
    // apart.
    int patches(const QString& path) const {
        return int(std::ranges::count_if(server.requests(), [&](const FakeHttpServer::Request& r) {
            return r.method == "PATCH" && r.path == path;
        }));
    }
};

TEST(CloudRunStop, ACursorRunIsCancelledAtCursorAndOnlyTheRunsPullRequestClosed) {
    struct Row {
        const char* name;
        std::optional<QString> runID; // none: the card lost it
        bool key;
        std::optional<Reply> cancel; // none: Cursor cancels it
        QString pullRepo;
        size_t cancels;
        int pullCloses;
        const char* toast;
    };
    // A pull request is closed only if its repository is the run's: Acme/App passes for acme/app
    // because case is ignored, mallory/app does not and is left to the user. In the last three
    // rows the run cannot be cancelled, yet the issue and the pull request are closed all the
    // same.
    const Row rows[] = {
        {"cancelled", QStringLiteral("r-1"), true, std::nullopt, QStringLiteral("Acme/App"), 1, 1,
         "Stopped Cursor: closed Cursor's run, #42, and pull request #7."},
        {"a pull request of another repository", QStringLiteral("r-1"), true, std::nullopt, QStringLiteral("mallory/app"), 1,
         0, "Stopped Cursor: closed Cursor's run and #42. Close pull request #7 yourself; Brenvix couldn't."},
        {"the cancel refused", QStringLiteral("r-1"), true, Reply::json(500, "{}"), QStringLiteral("acme/app"), 0, 1,
         "Stopped Cursor: closed #42 and pull request #7. Close Cursor's run ("},
        {"no run id", std::nullopt, true, std::nullopt, QStringLiteral("acme/app"), 0, 1,
         "Stopped Cursor: closed #42 and pull request #7. Close Cursor's run, in Cursor yourself; Brenvix couldn't."},
        {"no key", QStringLiteral("r-1"), false, std::nullopt, QStringLiteral("acme/app"), 0, 1,
         "Stopped Cursor: closed #42 and pull request #7. Close Cursor's run, in Cursor yourself; Brenvix couldn't."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CursorWorld w;
        // Setting the secrets again with the GitHub token alone leaves the Cursor key out, while
        // the calls to GitHub still work.
        if (!row.key)
            sourcesState(*w.model).setSecrets(
                {{QString(Keychain::githubToken), QStringLiteral("ghp_token")}});
        Loop card = cursorFix();
        card.promise->cloudRun->cursorRun = row.runID;
        // Only the pull request's repository and address change; the run's own repo stays
        // acme/app, which is what makes the rows differ.
        card.promise->pullRequest->repo = row.pullRepo;
        card.promise->pullRequest->url = Url(QStringLiteral("https://github.com/") + row.pullRepo + QStringLiteral("/pull/7"));
        coreState(*w.model).setLoops({card});
        // Registered after the world is built, this answer takes the place of the fake's own
        // handling, so the refused cancel is not counted in cancels.
        if (row.cancel)
            w.cursor.server.on("POST", QStringLiteral("/cursor/v1/agents/bc-1/runs/r-1/cancel"), *row.cancel);
        test::finish(agents::stopFix(w.model.get(), kCard));
        EXPECT_EQ(w.cursor.cancels().size(), row.cancels);
        EXPECT_EQ(w.patches(QStringLiteral("/github/repos/") + row.pullRepo + QStringLiteral("/pulls/7")), row.pullCloses);
        EXPECT_EQ(w.patches(QStringLiteral("/github/repos/mallory/app/pulls/7")), 0);
        ASSERT_TRUE(coreState(*w.model).toast());
        // Only the beginning is compared, because the refused row's expected text stops at an
        // opening bracket and leaves open what follows it.
        EXPECT_TRUE(coreState(*w.model).toast()->text.startsWith(QString::fromUtf8(row.toast)))
            << coreState(*w.model).toast()->text.toStdString();
        // The history entry must carry the same words as the toast, including what the user still
        // has to close.
        const auto stopped = std::ranges::find_if(listState(*w.model).activity(), [](const Activity& a) {
            return a.kind == Activity::Kind::fixStopped;
        });
        ASSERT_NE(stopped, listState(*w.model).activity().end());
        EXPECT_EQ(stopped->text, coreState(*w.model).toast()->text);
    }
}

// Overlaps two stops of one card. The first is started and held without being finished, the second
// runs to its end, and only then is the first awaited.
TEST(CloudRunStop, StopPressedTwiceCancelsOnce) {
    CursorWorld w;
    coreState(*w.model).setLoops({cursorFix()});
    QCoro::Task<> first = agents::stopFix(w.model.get(), kCard);
    // The card is already in stoppingFixes before the first stop is awaited. That entry is what a
    // second call can see, since the run has not been marked stopped yet.
    EXPECT_TRUE(agentsState(*w.model).stoppingFixes().contains(kCard));
    test::finish(agents::stopFix(w.model.get(), kCard));
    test::finish(std::move(first));
    // One cancel, written as agent/run, and one PATCH each: the second stop sent nothing of its
    // own.
    EXPECT_EQ(w.cursor.cancels(), std::vector<QString>{QStringLiteral("bc-1/r-1")});
    EXPECT_EQ(w.patches(QStringLiteral("/github/repos/acme/app/issues/42")), 1);
    EXPECT_EQ(w.patches(QStringLiteral("/github/repos/acme/app/pulls/7")), 1);
    EXPECT_TRUE(agentsState(*w.model).stoppingFixes().empty());
}

TEST(CloudRunStop, ACardGoneDuringTheStopGetsNoHistoryButTheToast) {
    CursorWorld w;
    coreState(*w.model).setLoops({cursorFix()});
    // Answering from a handler lets the test change the model while the stop is waiting for
    // Cursor's reply. The cancel itself succeeds, so the only thing that differs from a normal
    // stop is the missing card.
    w.cursor.server.on("POST", QStringLiteral("/cursor/v1/agents/bc-1/runs/r-1/cancel"),
                       [&](const FakeHttpServer::Request&) {
                           coreState(*w.model).setLoops({});
                           return Reply::json(200, "{}");
                       });
    test::finish(agents::stopFix(w.model.get(), kCard));
    // No card, no history entry. The toast still names #42 and #7 although the card was gone
    // before the cancel was answered, and stoppingFixes is emptied here too.
    EXPECT_TRUE(listState(*w.model).activity().empty());
    ASSERT_TRUE(coreState(*w.model).toast());
    EXPECT_EQ(coreState(*w.model).toast()->text,
              "Stopped Cursor: closed Cursor's run, #42, and pull request #7.");
    EXPECT_TRUE(agentsState(*w.model).stoppingFixes().empty());
}

} // namespace
} // namespace brx

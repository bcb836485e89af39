// Stopping a fix's cloud run against a fake GitHub: the run cancelled, the
// issue and the pull request closed, and what could not be closed named in
// the toast with a way to it.

#include "agents/CloudRunStop.h"
#include "foundation/Iso8601.h"
#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"

#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

const QString kCard = QStringLiteral("fix:export");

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
        test::ServedModelWithSecrets world;
        AppModel& model = *world.model;
        if (row.token)
            model.sources().setSecrets({{QString(Keychain::githubToken), QStringLiteral("ghp_token")}});
        model.core().setLoops({runningFix()});
        world.server.on("GET", QStringLiteral("/github/repos/acme/app/actions/runs"), Reply::json(200, activeRun));
        world.server.on("POST", QStringLiteral("/github/repos/acme/app/actions/runs/9/cancel"), Reply::json(202, "{}"));
        world.server.on("PATCH", QStringLiteral("/github/repos/acme/app/issues/42"), Reply::json(200, "{}"));
        world.server.on("PATCH", QStringLiteral("/github/repos/acme/app/pulls/7"), row.pullClose);
        test::finish(agents::stopCloudRun(&model, kCard));
        EXPECT_EQ(int(world.server.requests().size()), row.requests);
        ASSERT_TRUE(model.core().toast());
        EXPECT_EQ(model.core().toast()->text, QString::fromUtf8(row.toast));
        EXPECT_EQ(model.core().toast()->needsAttention, *row.offer != 0);
        EXPECT_EQ(model.core().toast()->offer ? model.core().toast()->offer->buttonText() : QString(), QString::fromUtf8(row.offer));
        const Loop& card = *model.findLoop(kCard);
        EXPECT_TRUE(card.promise->cloudRun->stoppedAt);
        EXPECT_FALSE(card.promise->pullRequest);
        EXPECT_TRUE(model.agents().stoppingFixes().empty());
        // A stopped run is not stopped again.
        world.server.clearRequests();
        test::finish(agents::stopCloudRun(&model, kCard));
        EXPECT_TRUE(world.server.requests().empty());
    }
}

} // namespace
} // namespace brx

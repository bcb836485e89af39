// The graph sync's gate, its back-off and the problem it shows.

#include "service/GraphSyncGate.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/PeopleBook.h"

#include "foundation/Keychain.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Problems.h"
#include "model/SyncState.h"

#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

// The fixture's model starts with the gate open: a session token, demo mode off, an agreement date
// and consent version 2, with the clock set to a known moment. A test then takes one condition
// away, or hands failures straight to noteGraphSyncFailed and reads back the counter, the pause,
// the waiting bodies and the problem in the sync state. Since the clock moves only through
// advance(), pauses can be compared exactly.
struct GraphGate : ::testing::Test {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;

    GraphGate() {
        saveSecret(model, QStringLiteral("TOKEN"), Keychain::brenvixSession);
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.dataSharingAgreedAt = Timestamp{1};
            p.dataSharingVersion = 2;
        });
        test::setNow(model, Timestamp{800000000});
    }
    Timestamp now() const { return coreState(model).exactNow; }
    void advance(double seconds) { test::setNow(model, now() + seconds); }
    // Null means the table has no entry for the cloud sync, which is different from an entry that
    // has recovered. Tests have to allow for both.
    const SourceHealth* health() const {
        const auto& table = listState(model).health();
        const auto it = table.find(ErrorSource{ErrorSource::Kind::cloudSync, {}});
        return it == table.end() ? nullptr : &it->second;
    }
};

RequestError failure(int status, const char* body) {
    return RequestError(APIError::http(QStringLiteral("Brenvix"), status, QString::fromLatin1(body)));
}

TEST_F(GraphGate, TheGate) {
    struct Row {
        const char* name;
        std::function<void(AppModel&)> change;
        bool open;
    };
    // Each row makes one change to an open gate. Consent to version 1 is not enough, and a missing
    // version counts as no consent. The end of a pause is exclusive: a pause until exactly now
    // lets the sync through, while one ending 0.001 seconds later still holds it.
    const Row rows[] = {
        {"version 2", [](AppModel&) {}, true},
        {"version 1",
         [](AppModel& m) { coreState(m).mutatePrefs([](Preferences& p) { p.dataSharingVersion = 1; }); },
         false},
        {"no version",
         [](AppModel& m) { coreState(m).mutatePrefs([](Preferences& p) { p.dataSharingVersion.reset(); }); },
         false},
        {"not agreed",
         [](AppModel& m) { coreState(m).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt.reset(); }); },
         false},
        {"demo mode",
         [](AppModel& m) { coreState(m).mutatePrefs([](Preferences& p) { p.demoMode = true; }); }, false},
        {"no session", [](AppModel& m) { saveSecret(m, QString(), Keychain::brenvixSession); }, false},
        {"paused until now", [](AppModel& m) { syncState(m).graphOffUntil = coreState(m).exactNow; }, true},
        {"paused a moment more",
         [](AppModel& m) { syncState(m).graphOffUntil = coreState(m).exactNow + 0.001; }, false},
    };
    for (const Row& row : rows) {
        // Every row gets a model of its own, because a change such as removing the session would
        // otherwise keep the gate shut for the rows after it. The fixture's setup covers only its
        // own model, so it is repeated here.
        test::ServedModelWithSecrets fresh;
        AppModel& m = *fresh.model;
        saveSecret(m, QStringLiteral("TOKEN"), Keychain::brenvixSession);
        coreState(m).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.dataSharingAgreedAt = Timestamp{1};
            p.dataSharingVersion = 2;
        });
        row.change(m);
        EXPECT_EQ(service::graphSyncSession(m), row.open ? std::optional<QString>("TOKEN") : std::nullopt) << row.name;
    }
}

TEST_F(GraphGate, FailuresBackOffAndShowOneProblem) {
    const Timestamp start = now();
    // The pause doubles from 60 seconds up to a cap of an hour. The sixth is 60 * 32 = 1920, the
    // seventh would be 3840 and is held at 3600, and the eighth shows that it stays there.
    const double pauses[] = {60, 120, 240, 480, 960, 1920, 3600, 3600};
    for (int i = 0; i < 8; ++i) {
        // Refilled on each round, so that every failure has to drop the waiting bodies, while the
        // written counter keeps its value.
        syncState(model).graphBodies.endings[QStringLiteral("interaction|x")] = {};
        syncState(model).graphBodies.written = 5;
        service::noteGraphSyncFailed(model, failure(500, "boom"));
        EXPECT_EQ(syncState(model).graphFailures, i + 1);
        EXPECT_EQ(*syncState(model).graphOffUntil, now() + pauses[i]) << i + 1;
        EXPECT_TRUE(syncState(model).graphBodies.endings.empty());
        EXPECT_EQ(syncState(model).graphBodies.written, 5);
        ASSERT_TRUE(syncState(model).syncProblem());
        // The run keeps the time of its first failure.
        EXPECT_EQ(syncState(model).syncProblem()->since, start);
        // Moves to the exact end of the pause, so the next one is measured from a later now while
        // the problem's start must stay put.
        advance(pauses[i]);
    }
    ASSERT_NE(health(), nullptr);
    EXPECT_EQ(health()->failingSince, start);

    // A different failure in the same run replaces the reason shown but not the time the run
    // began.
    service::noteGraphSyncFailed(model, RequestError(APIError::of(APIError::Kind::timedOut, QStringLiteral("slow"))));
    EXPECT_EQ(syncState(model).syncProblem()->reason,
              describe(RequestError(APIError::of(APIError::Kind::timedOut, QStringLiteral("slow")))));
    EXPECT_EQ(syncState(model).syncProblem()->since, start);

    // Success clears everything, a pause still ahead included.
    ASSERT_GT(*syncState(model).graphOffUntil, now());
    service::noteGraphSyncWorked(model);
    EXPECT_EQ(syncState(model).graphFailures, 0);
    EXPECT_FALSE(syncState(model).graphOffUntil);
    EXPECT_FALSE(syncState(model).syncProblem());
    // Either outcome is accepted after a success: no entry at all, or one that no longer counts as
    // failing.
    EXPECT_TRUE(!health() || !health()->isFailing());
}

// Canned case 3: only a 503 from the service saying "not_set_up" pauses a
// day without counting.
TEST_F(GraphGate, NotSetUpPausesADayAndCountsNothing) {
    struct Row {
        int status;
        const char* body;
        bool notSetUp;
    };
    // Both halves are needed: status 503 and a JSON object whose error is the text "not_set_up".
    // The same body with a 500, a numeric error or the bare words do not qualify, and below,
    // neither does the same answer from another service.
    for (const Row& row : {Row{503, R"({"error":"not_set_up"})", true}, Row{500, R"({"error":"not_set_up"})", false},
                           Row{503, R"({"error":1})", false}, Row{503, "not_set_up", false}}) {
        EXPECT_EQ(service::isServiceNotSetUp(failure(row.status, row.body)), row.notSetUp) << row.status << row.body;
    }
    EXPECT_FALSE(service::isServiceNotSetUp(
        RequestError(APIError::http(QStringLiteral("Slack"), 503, QStringLiteral(R"({"error":"not_set_up"})")))));

    // An ordinary failure comes first, so there is a count of 1 and a problem on show. The 503
    // that follows must neither add to them nor clear them, though it still replaces the 60-second
    // pause with 86400 seconds and drops the waiting bodies.
    service::noteGraphSyncFailed(model, failure(500, "boom"));
    const std::optional<SyncProblem> problem = syncState(model).syncProblem();
    syncState(model).graphBodies.cards[QStringLiteral("loop|a")] = {};
    service::noteGraphSyncFailed(model, failure(503, R"({"error":"not_set_up"})"));
    EXPECT_EQ(*syncState(model).graphOffUntil, now() + 86400);
    EXPECT_EQ(syncState(model).graphFailures, 1);
    EXPECT_EQ(syncState(model).syncProblem(), problem);
    EXPECT_TRUE(syncState(model).graphBodies.cards.empty());
}

} // namespace
} // namespace brx

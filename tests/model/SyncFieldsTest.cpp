// The first values of the model's sync, lease, AI-pause and send-bookkeeping
// fields, and of its memory of what was already checked.

#include "foundation/Clock.h"
#include "model/AppModel.h"
#include "model/SyncState.h"
#include "tests/support/FirstValue.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>

using namespace brx;

namespace {

class SyncFields : public test::TempHome {};

using brx::test::FirstValue;

struct RecentLimit {
    const char* field;
    const RecentIDs SyncState::*set;
    qint64 limit;
};

} // namespace

TEST_F(SyncFields, FreshModelStartsAsGiven) {
    AppModel model(test::modelEnv(home()));
    const std::vector<FirstValue> table = {
        {"leases",
         [](const AppModel& m) {
             return m.sync().sourceLeases().empty() && !m.sync().leasesCheckedAt && !m.sync().leasesRequest;
         }},
        {"AI pause",
         [](const AppModel& m) {
             return !m.sync().modelPausedUntil && !m.sync().modelPausedAt && !m.sync().modelAnsweredAt &&
                    m.sync().triageMisses.empty() && !m.sync().draftsPausedUntil &&
                    !m.sync().extrasPausedUntil;
         }},
        {"checks",
         [](const AppModel& m) {
             return !m.sync().promiseChecksRetryAt && m.sync().recapFailures.empty() &&
                    m.sync().recapsCheckedAt.empty() && m.sync().sentRecapsCheckedAt.empty() &&
                    m.sync().recapSentChecked.empty() && m.sync().recapsReadAt.empty() &&
                    m.sync().recapsUnmatched.empty() &&
                    m.sync().answersCheckedAt.empty() && m.sync().settledChecks.empty() &&
                    m.sync().settledRetryAt.empty() && m.sync().meetingFindings.empty() &&
                    m.sync().promiseMailFailures.empty() && m.sync().promiseMailLookedAt.empty() &&
                    m.sync().ownMailLookedAt.empty() && m.sync().followUpWaits.empty();
         }},
        {"graph",
         [](const AppModel& m) {
             return m.sync().graph == GraphSyncState{} && !m.sync().graph.cursor &&
                    m.sync().graph.pushed.empty() && m.sync().graph.forgets.empty() &&
                    !m.sync().graph.accountID;
         }},
        {"graphBodies",
         [](const AppModel& m) {
             return m.sync().graphBodies.cards.empty() && m.sync().graphBodies.endings.empty() &&
                    m.sync().graphBodies.written == 0;
         }},
        {"connectionSync",
         [](const AppModel& m) {
             return m.sync().connectionSync == ConnectionSyncState{} && !m.sync().connectionsSyncedAt;
         }},
        {"graph pacing",
         [](const AppModel& m) {
             return !m.sync().graphSyncedAt && !m.sync().graphPulledAt && !m.sync().graphOffUntil &&
                    m.sync().graphFailures == 0 && !m.sync().graphClockOffset;
         }},
        {"sync problem",
         [](const AppModel& m) { return !m.sync().syncProblem() && !m.sync().macClockAhead(); }},
        {"send bookkeeping",
         [](const AppModel& m) {
             return m.sync().ownClaims.empty() && !m.sync().sendReports && !m.sync().sendReportsTriedAt &&
                    !m.sync().deliveringSendReports;
         }},
    };
    for (const auto& row : table)
        EXPECT_TRUE(row.holds(model)) << row.field;
}

// Each memory of checked ids starts empty with its own limit.
TEST_F(SyncFields, RecentIdSetsHaveTheirLimits) {
    AppModel model(test::modelEnv(home()));
    const RecentLimit table[] = {
        {"promiseMailChecked", &SyncState::promiseMailChecked, 1000},
        {"answerMailChecked", &SyncState::answerMailChecked, 1000},
        {"recapsRead", &SyncState::recapsRead, 500},
        {"deliveryChecked", &SyncState::deliveryChecked, 1000},
        {"answerMailRead", &SyncState::answerMailRead, 1000},
        {"settledAsked", &SyncState::settledAsked, 500},
        {"promiseMailRead", &SyncState::promiseMailRead, 1000},
        {"mailLookedBack", &SyncState::mailLookedBack, 1000},
        {"slackThreadsJoined", &SyncState::slackThreadsJoined, 1000},
        {"sentByBrenvix", &SyncState::sentByBrenvix, 500},
    };
    for (const RecentLimit& row : table) {
        const RecentIDs& set = model.sync().*row.set;
        EXPECT_EQ(set.limit(), row.limit) << row.field;
        EXPECT_EQ(set.count(), 0) << row.field;
    }
}

// Claim times come from the continuous clock, never from the wall clock.
TEST_F(SyncFields, SendClockReadsTheModelsContinuousClock) {
    test::ModelWorld world;
    AppModel model(world.env());
    const double before = model.sync().sendClock();
    world.clock.advance(8);
    EXPECT_EQ(model.sync().sendClock(), before + 8);
}

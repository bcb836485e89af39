// The first values of the model's sync, lease, AI-pause and send-bookkeeping
// fields, and of its memory of what was already checked.

#include "foundation/Clock.h"
#include "model/AppModel.h"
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
    const RecentIDs AppModel::*set;
    qint64 limit;
};

} // namespace

TEST_F(SyncFields, FreshModelStartsAsGiven) {
    AppModel model(test::modelEnv(home()));
    const std::vector<FirstValue> table = {
        {"leases",
         [](const AppModel& m) { return m.sourceLeases().empty() && !m.leasesCheckedAt && !m.leasesRequest; }},
        {"AI pause",
         [](const AppModel& m) {
             return !m.modelPausedUntil && !m.modelPausedAt && !m.modelAnsweredAt && m.triageMisses.empty() &&
                    !m.draftsPausedUntil && !m.extrasPausedUntil;
         }},
        {"checks",
         [](const AppModel& m) {
             return !m.promiseChecksRetryAt && m.recapFailures.empty() && m.recapsCheckedAt.empty() &&
                    m.sentRecapsCheckedAt.empty() && m.recapSentChecked.empty() && m.recapsReadAt.empty() &&
                    m.answersCheckedAt.empty() && m.settledChecks.empty() && m.settledRetryAt.empty() &&
                    m.meetingFindings.empty() && m.promiseMailFailures.empty() &&
                    m.promiseMailLookedAt.empty() && m.ownMailLookedAt.empty() && m.followUpWaits.empty();
         }},
        {"graph",
         [](const AppModel& m) {
             return m.graph == GraphSyncState{} && !m.graph.cursor && m.graph.pushed.empty() &&
                    m.graph.forgets.empty() && !m.graph.accountID;
         }},
        {"graphBodies",
         [](const AppModel& m) {
             return m.graphBodies.cards.empty() && m.graphBodies.endings.empty() && m.graphBodies.written == 0;
         }},
        {"connectionSync",
         [](const AppModel& m) { return m.connectionSync == ConnectionSyncState{} && !m.connectionsSyncedAt; }},
        {"graph pacing",
         [](const AppModel& m) {
             return !m.graphSyncedAt && !m.graphPulledAt && !m.graphOffUntil && m.graphFailures == 0 &&
                    !m.graphClockOffset;
         }},
        {"sync problem", [](const AppModel& m) { return !m.syncProblem() && !m.macClockAhead(); }},
        {"send bookkeeping",
         [](const AppModel& m) {
             return m.ownClaims.empty() && !m.sendReports && !m.sendReportsTriedAt && !m.deliveringSendReports;
         }},
    };
    for (const auto& row : table)
        EXPECT_TRUE(row.holds(model)) << row.field;
}

// Each memory of checked ids starts empty with its own limit.
TEST_F(SyncFields, RecentIdSetsHaveTheirLimits) {
    AppModel model(test::modelEnv(home()));
    const RecentLimit table[] = {
        {"promiseMailChecked", &AppModel::promiseMailChecked, 1000},
        {"answerMailChecked", &AppModel::answerMailChecked, 1000},
        {"recapsRead", &AppModel::recapsRead, 500},
        {"deliveryChecked", &AppModel::deliveryChecked, 1000},
        {"answerMailRead", &AppModel::answerMailRead, 1000},
        {"settledAsked", &AppModel::settledAsked, 500},
        {"promiseMailRead", &AppModel::promiseMailRead, 1000},
        {"mailLookedBack", &AppModel::mailLookedBack, 1000},
        {"slackThreadsJoined", &AppModel::slackThreadsJoined, 1000},
        {"sentByBrenvix", &AppModel::sentByBrenvix, 500},
    };
    for (const RecentLimit& row : table) {
        const RecentIDs& set = model.*row.set;
        EXPECT_EQ(set.limit(), row.limit) << row.field;
        EXPECT_EQ(set.count(), 0) << row.field;
    }
}

// Claim times come from the continuous clock, never from the wall clock.
TEST_F(SyncFields, SendClockReadsTheModelsContinuousClock) {
    test::ModelWorld world;
    AppModel model(world.env());
    const double before = model.sendClock();
    world.clock.advance(8);
    EXPECT_EQ(model.sendClock(), before + 8);
}

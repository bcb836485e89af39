// The first values of the model's sync, lease, AI-pause and send-bookkeeping
// fields, and of its memory of what was already checked.

#include "foundation/Clock.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SyncState.h"
#include "tests/support/FirstValue.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace brx;

namespace {

// The two table tests build their model from the home folder this fixture gives; the clock test
// takes a ModelWorld instead, because it has to move time.
class SyncFields : public test::TempHome {};

using brx::test::FirstValue;

// One row of the limits table. The set is named by a pointer to member, so a single loop can read
// each of them from the same SyncState.
struct RecentLimit {
    const char* field;
    // The const lets a row point at a member that is itself not const, and keeps the test from
    // changing the set through the row.
    const RecentIDs SyncState::*set;
    qint64 limit;
};

} // namespace

TEST_F(SyncFields, FreshModelStartsAsGiven) {
    OwnedModel modelOwned(test::modelEnv(home()));
    AppModel& model = *modelOwned;
    // Each row bundles the fields of one concern behind one yes-or-no check without captures. A
    // failure therefore names the group, not the field; to find the field, look at the terms of
    // that row's condition.
    const std::vector<FirstValue> table = {
        {"leases",
         [](const AppModel& m) {
             // The negated terms ask that a value is unset, which is not the same as a time of
             // zero: nothing has been checked and no request is under way.
             return syncState(m).sourceLeases().empty() && !syncState(m).leasesCheckedAt &&
                    !syncState(m).leasesRequest;
         }},
        {"AI pause",
         [](const AppModel& m) {
             return !syncState(m).modelPausedUntil && !syncState(m).modelPausedAt &&
                    !syncState(m).modelAnsweredAt && syncState(m).triageMisses.empty() &&
                    !syncState(m).draftsPausedUntil && !syncState(m).extrasPausedUntil;
         }},
        {"checks",
         [](const AppModel& m) {
             return !syncState(m).promiseChecksRetryAt && syncState(m).recapFailures.empty() &&
                    syncState(m).recapsCheckedAt.empty() && syncState(m).sentRecapsCheckedAt.empty() &&
                    syncState(m).recapSentChecked.empty() && syncState(m).recapsReadAt.empty() &&
                    syncState(m).recapsUnmatched.empty() && syncState(m).answersCheckedAt.empty() &&
                    syncState(m).settledChecks.empty() && syncState(m).settledRetryAt.empty() &&
                    syncState(m).meetingFindings.empty() && syncState(m).promiseMailFailures.empty() &&
                    syncState(m).promiseMailLookedAt.empty() && syncState(m).ownMailLookedAt.empty() &&
                    syncState(m).followUpWaits.empty();
         }},
        {"graph",
         [](const AppModel& m) {
             // The comparison with a default-built GraphSyncState would still hold if the struct's
             // own defaults changed. The terms after it pin what those defaults are: no cursor,
             // nothing pushed or forgotten, no account.
             return syncState(m).graph == GraphSyncState{} && !syncState(m).graph.cursor &&
                    syncState(m).graph.pushed.empty() && syncState(m).graph.forgets.empty() &&
                    !syncState(m).graph.accountID;
         }},
        {"graphBodies",
         [](const AppModel& m) {
             return syncState(m).graphBodies.cards.empty() && syncState(m).graphBodies.endings.empty() &&
                    syncState(m).graphBodies.written == 0;
         }},
        {"connectionSync",
         [](const AppModel& m) {
             return syncState(m).connectionSync == ConnectionSyncState{} && !syncState(m).connectionsSyncedAt;
         }},
        {"graph pacing",
         [](const AppModel& m) {
             // The failure count is a plain number and starts at zero, while the times beside it
             // start unset.
             return !syncState(m).graphSyncedAt && !syncState(m).graphPulledAt &&
                    !syncState(m).graphOffUntil && syncState(m).graphFailures == 0 &&
                    !syncState(m).graphClockOffset;
         }},
        {"sync problem",
         [](const AppModel& m) { return !syncState(m).syncProblem() && !syncState(m).macClockAhead(); }},
        {"send bookkeeping",
         [](const AppModel& m) {
             return syncState(m).ownClaims.empty() && !syncState(m).sendReports &&
                    !syncState(m).sendReportsTriedAt && !syncState(m).deliveringSendReports;
         }},
    };
    // EXPECT rather than ASSERT lets the loop go on, so one run reports each group that has a
    // wrong first value.
    for (const auto& row : table)
        EXPECT_TRUE(row.holds(model)) << row.field;
}

// Each memory of checked ids starts empty with its own limit.
TEST_F(SyncFields, RecentIdSetsHaveTheirLimits) {
    OwnedModel modelOwned(test::modelEnv(home()));
    AppModel& model = *modelOwned;
    // Two sizes are in use, 500 and 1000. A new set or a changed limit needs its row changed here
    // too.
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
        // The call and the member access bind tighter than the pointer-to-member operator, so this
        // reads row.set from the model's SyncState without further brackets.
        const RecentIDs& set = syncState(model).*row.set;
        EXPECT_EQ(set.limit(), row.limit) << row.field;
        EXPECT_EQ(set.count(), 0) << row.field;
    }
}

// Claim times come from the continuous clock, never from the wall clock.
TEST_F(SyncFields, SendClockReadsTheModelsContinuousClock) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    // The reading is taken first and compared with itself later, so the test does not depend on
    // where the fake clock starts.
    const double before = syncState(model).sendClock();
    world.clock.advance(8);
    // Advancing the world's clock by 8 must move the send clock by exactly 8 seconds, with no
    // rounding and no tolerance.
    EXPECT_EQ(syncState(model).sendClock(), before + 8);
}

// The composition root fills every step the model reaches the areas above it
// through: a step left empty would drop its work without a word.

#include "shell/AppComposition.h"

#include "foundation/APIError.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "model/records/PromiseLens.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace brx {
namespace {

// Checks the wiring that shell::composedAppWiring returns, first as a plain value and then
// installed under a live model. The first test calls none of the steps; it only asks whether each
// listed one holds a function. The second puts the wiring in place for the whole process, builds a
// model on it and reads the direction of two promises, so it must put the earlier wiring back
// before it ends.
TEST(AppComposition, FillsEveryStep) {
    const AppWiring w = shell::composedAppWiring();
    // The list is kept by hand: a step added to AppWiring goes unchecked until it gets a row here.
    // The conversion to bool is false for an empty step, and the name beside it tells which one
    // failed.
    const std::vector<std::pair<const char*, bool>> steps = {
        {"installManagedReader", bool(w.installManagedReader)},
        {"setServiceGoogleClient", bool(w.setServiceGoogleClient)},
        {"loadHookToken", bool(w.loadHookToken)},
        {"applyManagedSettings", bool(w.applyManagedSettings)},
        {"noteInterruptedSends", bool(w.noteInterruptedSends)},
        {"loadActivityLog", bool(w.loadActivityLog)},
        {"loadAboutYou", bool(w.loadAboutYou)},
        {"settleDataSharingConsent", bool(w.settleDataSharingConsent)},
        {"startUsageReporting", bool(w.startUsageReporting)},
        {"makeChats", bool(w.makeChats)},
        {"clearChats", bool(w.clearChats)},
        {"setChatAgentLookups", bool(w.setChatAgentLookups)},
        {"firstContextLayer", bool(w.firstContextLayer)},
        {"firstContextIndex", bool(w.firstContextIndex)},
        {"firstMakeChatProcess", bool(w.firstMakeChatProcess)},
        {"firstGranola", bool(w.firstGranola)},
        {"firstNotifier", bool(w.firstNotifier)},
        {"firstUsage", bool(w.firstUsage)},
        {"routeNotificationAnswers", bool(w.routeNotificationAnswers)},
        {"watchWhereYouAre", bool(w.watchWhereYouAre)},
        {"checkServiceSession", bool(w.checkServiceSession)},
        {"usesHostedAI", bool(w.usesHostedAI)},
        {"registerHotKeys", bool(w.registerHotKeys)},
        {"connectNotifier", bool(w.connectNotifier)},
        {"startTasks", bool(w.startTasks)},
        {"agentWorksOn", bool(w.agentWorksOn)},
        {"trackUsage", bool(w.trackUsage)},
        {"sendPendingUsage", bool(w.sendPendingUsage)},
        {"reportCardArrived", bool(w.reportCardArrived)},
        {"publishWidgetSnapshot", bool(w.publishWidgetSnapshot)},
        {"refreshContextSoon", bool(w.refreshContextSoon)},
        {"applyContextIndexGate", bool(w.applyContextIndexGate)},
        {"closeLoop", bool(w.closeLoop)},
        {"releaseLoopState", bool(w.releaseLoopState)},
        {"nextRepeat", bool(w.nextRepeat)},
        {"removeDeliveredNotifications", bool(w.removeDeliveredNotifications)},
        {"showItemFromSimpleLook", bool(w.showItemFromSimpleLook)},
        {"actOnFocused", bool(w.actOnFocused)},
        {"watchKeyring", bool(w.watchKeyring)},
        {"readKeyringItemsAgain", bool(w.readKeyringItemsAgain)},
        {"restartSlack", bool(w.restartSlack)},
        {"readGitHub", bool(w.readGitHub)},
        {"syncGitHub", bool(w.syncGitHub)},
        {"redraftFixNotes", bool(w.redraftFixNotes)},
        {"readLinear", bool(w.readLinear)},
        {"linearAddMayHaveGone", bool(w.linearAddMayHaveGone)},
        {"noteLinearAddMayHaveGone", bool(w.noteLinearAddMayHaveGone)},
        {"forgetSlackLearned", bool(w.forgetSlackLearned)},
        {"forgetMeetingNotesInContext", bool(w.forgetMeetingNotesInContext)},
        {"knownPeople", bool(w.knownPeople)},
        {"isPriorityCard", bool(w.isPriorityCard)},
        {"lookFirstReasons", bool(w.lookFirstReasons)},
        {"inChosenSource", bool(w.inChosenSource)},
        {"computePeopleEntries", bool(w.computePeopleEntries)},
        {"readsAsCalendarPlan", bool(w.readsAsCalendarPlan)},
        {"placeCalendarPlan", bool(w.placeCalendarPlan)},
        {"stopTasks", bool(w.stopTasks)},
        {"giveUpAgentWaits", bool(w.giveUpAgentWaits)},
    };
    // EXPECT rather than ASSERT, so one run names every empty step instead of stopping at the
    // first.
    for (const auto& [name, set] : steps)
        EXPECT_TRUE(set) << name;
}

// Through the composed steps, a promise an agent works on is handed off;
// one nobody works on is still the user's to keep.
TEST(AppComposition, APromiseAnAgentWorksOnIsHandedOff) {
    // The wiring is shared by the whole process. Without this copy, tests that run later in the
    // same process would find the composed steps in place of their own.
    const AppWiring before = appWiring();
    // Installed before the model is made, so whatever the model reaches through the wiring while
    // it is being built already finds the composed steps.
    setAppWiring(shell::composedAppWiring());
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    Loop idle = test::loop(QStringLiteral("idle"), Loop::Kind::promise);
    Loop started = test::loop(QStringLiteral("started"), Loop::Kind::promise);
    // A start one minute before the model's own clock, so the work has begun whatever the time of
    // the run. Apart from the id, this is the only difference between the two cards, and so it
    // alone accounts for handedOff in place of youOwe.
    started.workStartedAt = coreState(model).exactNow - 60;
    // The model takes copies, so the two local cards can still be passed to lensDirection below.
    coreState(model).setLoops({idle, started});
    EXPECT_EQ(lensDirection(model, idle), PromiseLens::Direction::youOwe);
    EXPECT_EQ(lensDirection(model, started), PromiseLens::Direction::handedOff);
    // The checks above are EXPECTs, which do not leave the test when they fail, so this line is
    // reached after a failed one too.
    setAppWiring(before);
}

} // namespace
} // namespace brx

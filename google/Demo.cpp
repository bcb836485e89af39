// The demo mode switch: the sample day in or out, and what belonged to the
// other mode reset.

#include "google/MailReads.h"

#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "platform/UserDefaults.h"

#include <QMetaObject>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

void google::setDemoMode(AppModel& model, bool on) {
    // The settings' after-change work applies the managed settings, the pill
    // and the context-index gate again.
    coreState(model).mutatePrefs([&](Preferences& p) { p.demoMode = on; });
    savePrefs(model);

    // The sample cards and every meeting go in both directions; the user's
    // own cards stay, in their order.
    coreState(model).mutateLoops([](std::vector<Loop>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](const Loop& l) { return l.isDemo; }), list.end());
    });
    coreState(model).setMeetings({});
    agentsState(model).setLinearDue({});
    agentsState(model).linearDueReadAt = std::nullopt;
    dayState(model).setCalendarRead(false);
    sourcesState(model).setGoogleSyncedAt(std::nullopt);

    if (on) {
        loadDemoData(model);
        return;
    }

    // A plan started today on the sample day is forgotten, so the real
    // day's plan can start.
    if (dayState(model).planStartedDay() &&
        *dayState(model).planStartedDay() == Calendar::current().dayNumber(coreState(model).exactNow) &&
        dayState(model).planStartedWithSamples) {
        dayState(model).setPlanStartedDay(std::nullopt);
        if (envOf(model).defaults) envOf(model).defaults->remove(QStringLiteral("planStartedDay"));
    }
    if (const std::optional<QString> editing = coreState(model).editingLoopID();
        editing && !findLoop(model, *editing))
        coreState(model).setEditingLoopID(std::nullopt);
    if (const std::optional<QString> focused = coreState(model).focusedLoopID();
        focused && !findLoop(model, *focused))
        coreState(model).setFocusedLoopID(std::nullopt);

    // The user's own data is read at once rather than at the next cycle.
    QMetaObject::invokeMethod(
        modelObject(model), [&model] { runStep(appWiring().startSyncPass, model); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        modelObject(model), [&model] { runStep(appWiring().startTrackerCycle, model); },
        Qt::QueuedConnection);
}


} // namespace brx

// The demo mode switch: the sample day in or out, and what belonged to the
// other mode reset.

#include "google/MailReads.h"

#include "model/records/CalendarDayNumber.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/SourcesState.h"
#include "platform/UserDefaults.h"
#include "model/AppWiring.h"

#include <QMetaObject>
#include <algorithm>

namespace brx {

void google::setDemoMode(AppModel& model, bool on) {
    // The settings' after-change work applies the managed settings, the pill
    // and the context-index gate again.
    model.core().mutatePrefs([&](Preferences& p) { p.demoMode = on; });
    model.savePrefs();

    // The sample cards and every meeting go in both directions; the user's
    // own cards stay, in their order.
    model.core().mutateLoops([](std::vector<Loop>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](const Loop& l) { return l.isDemo; }), list.end());
    });
    model.core().setMeetings({});
    model.agents().setLinearDue({});
    model.agents().linearDueReadAt = std::nullopt;
    model.day().setCalendarRead(false);
    model.sources().setGoogleSyncedAt(std::nullopt);

    if (on) {
        model.loadDemoData();
        return;
    }

    // A plan started today on the sample day is forgotten, so the real
    // day's plan can start.
    if (model.day().planStartedDay() &&
        *model.day().planStartedDay() == Calendar::current().dayNumber(model.core().exactNow) &&
        model.day().planStartedWithSamples) {
        model.day().setPlanStartedDay(std::nullopt);
        if (model.env().defaults)
            model.env().defaults->remove(QStringLiteral("planStartedDay"));
    }
    if (const std::optional<QString> editing = model.core().editingLoopID();
        editing && !model.findLoop(*editing))
        model.core().setEditingLoopID(std::nullopt);
    if (const std::optional<QString> focused = model.core().focusedLoopID();
        focused && !model.findLoop(*focused))
        model.core().setFocusedLoopID(std::nullopt);

    // The user's own data is read at once rather than at the next cycle.
    QMetaObject::invokeMethod(&model, [&model] { runStep(appWiring().startSyncPass, model); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&model, [&model] { runStep(appWiring().startTrackerCycle, model); }, Qt::QueuedConnection);
}


} // namespace brx

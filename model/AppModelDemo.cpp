// The demo mode switch: the sample day in or out, and what belonged to the
// other mode reset.

#include "day/CalendarDayNumber.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/SourcesState.h"
#include "platform/UserDefaults.h"

#include <QMetaObject>
#include <algorithm>

namespace brx {

void AppModel::setDemoMode(bool on) {
    // The settings' after-change work applies the managed settings, the pill
    // and the context-index gate again.
    core().mutatePrefs([&](Preferences& p) { p.demoMode = on; });
    savePrefs();

    // The sample cards and every meeting go in both directions; the user's
    // own cards stay, in their order.
    core().mutateLoops([](std::vector<Loop>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](const Loop& l) { return l.isDemo; }), list.end());
    });
    core().setMeetings({});
    agents().setLinearDue({});
    agents().linearDueReadAt = std::nullopt;
    day().setCalendarRead(false);
    sources().setGoogleSyncedAt(std::nullopt);

    if (on) {
        loadDemoData();
        return;
    }

    // A plan started today on the sample day is forgotten, so the real
    // day's plan can start.
    if (day().planStartedDay() && *day().planStartedDay() == Calendar::current().dayNumber(core().exactNow) &&
        day().planStartedWithSamples) {
        day().setPlanStartedDay(std::nullopt);
        if (env().defaults)
            env().defaults->remove(QStringLiteral("planStartedDay"));
    }
    if (const std::optional<QString> editing = core().editingLoopID(); editing && !findLoop(*editing))
        core().setEditingLoopID(std::nullopt);
    if (const std::optional<QString> focused = core().focusedLoopID(); focused && !findLoop(*focused))
        core().setFocusedLoopID(std::nullopt);

    // The user's own data is read at once rather than at the next cycle.
    QMetaObject::invokeMethod(this, [this] { startSyncPass(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, [this] { startGitHubStep(); }, Qt::QueuedConnection);
}


} // namespace brx

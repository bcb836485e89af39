// The where-you-are panel's watch of the desktop, for the whole run.

#include "foundation/Clock.h"
#include "model/AppModel.h"
#include "platform/WorkspaceEvents.h"
#include "capture/WhereYouAre.h"

#include <QPointer>

namespace brx {

namespace windows {

namespace {

constexpr double kBriefClockSeconds = 30;

// Beats every 30 seconds while the model lives: a model that is gone is the
// end of its clock, where a beat would do nothing anyway.
void beatBriefClock(Clock& clock, QPointer<AppModel> model) {
    clock.callAfter(kBriefClockSeconds, model.data(), [&clock, model] {
        if (!model) return;
        beatBriefClock(clock, model);
        checkMeetingBrief(*model);
    });
}

} // namespace

void watchWhereYouAre(AppModel& model, WorkspaceEvents& events) {
    const QPointer<AppModel> weak(&model);
    QObject::connect(&events, &WorkspaceEvents::frontAppChanged, &events,
                     [weak](const std::optional<QString>& appId) {
                         if (weak) frontAppChanged(*weak, appId);
                     });
    QObject::connect(&events, &WorkspaceEvents::screensChanged, &events,
                     [] { WhereYouArePanel::shared().hide(); });
    beatBriefClock(*model.env().clock, weak);
}

} // namespace windows

void windows::watchWhereYouAre(AppModel& model) { windows::watchWhereYouAre(model, WorkspaceEvents::desktop()); }

} // namespace brx

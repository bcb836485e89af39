// The where-you-are panel's watch of the desktop, for the whole run.

#include "capture/WhereYouAre.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "platform/WorkspaceEvents.h"

#include <QPointer>
#include <functional>
#include <optional>

namespace brx {

namespace windows {

namespace {

constexpr double kBriefClockSeconds = 30;

// Beats every 30 seconds while the model lives: a model that is gone is the
// end of its clock, where a beat would do nothing anyway.
void beatBriefClock(Clock& clock, ModelPointer model) {
    clock.callAfter(kBriefClockSeconds, modelObject(model.data()), [&clock, model] {
        if (!model) return;
        beatBriefClock(clock, model);
        meetingClockTick(*model);
    });
}

} // namespace

void watchWhereYouAre(AppModel& model, WorkspaceEvents& events) {
    const ModelPointer weak(&model);
    QObject::connect(&events, &WorkspaceEvents::frontAppChanged, &events,
                     [weak](const std::optional<QString>& appId) {
                         if (weak) frontAppChanged(*weak, appId);
                     });
    QObject::connect(&events, &WorkspaceEvents::frontTitleChanged, &events, [weak] {
        if (weak) readFrontTab(*weak);
    });
    QObject::connect(&events, &WorkspaceEvents::screensChanged, &events,
                     [] { WhereYouArePanel::shared().hide(); });
    // The page of a browser is known by its window's title alone; without a
    // watch of the desktop (Wayland) it cannot be read.
    const QPointer<WorkspaceEvents> source(&events);
    setFrontTabReader([source](std::function<void(FrontTabRead)> done) {
        if (!source || !source->frontTitleReader) {
            done({FrontTabRead::Kind::refused, {}});
            return;
        }
        const std::optional<QString> title = source->frontTitle();
        done(title ? FrontTabRead{FrontTabRead::Kind::title, *title} : FrontTabRead{FrontTabRead::Kind::nothing, {}});
    });
    beatBriefClock(*envOf(model).clock, weak);
}

} // namespace windows

void windows::watchWhereYouAre(AppModel& model) { windows::watchWhereYouAre(model, WorkspaceEvents::desktop()); }

} // namespace brx

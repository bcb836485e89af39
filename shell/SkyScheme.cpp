/*
 * Keeps the shared Appearance on a scheme worked out from the sky's phase. follow() reads the
 * look, the preferences and the phase under tracking, sets the result, and is queued again when a
 * tracked value changes; the destructor sets none.
 */
#include "shell/SkyScheme.h"

#include "foundation/Observation.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/records/Moment.h"
#include "ui/Appearance.h"
#include "ui/SkyInk.h"

#include <QPointer>

namespace brx::shell {

std::optional<bool> skySchemeDark(SkySchemeAsk ask, SkyPhase phase) {
    if (!ask.glass && !ask.todoWindowOpen)
        return std::nullopt;
    return phase == SkyPhase::dusk || phase == SkyPhase::night;
}

SkyScheme::SkyScheme(AppModel& model, QObject* parent) : QObject(parent), model_(model) { follow(); }

SkyScheme::~SkyScheme() { Appearance::shared().setSchemeDark(std::nullopt); }

void SkyScheme::follow() {
    // Filled through the first function's reference while withTracking runs, and so ready for
    // setSchemeDark below.
    std::optional<bool> dark;
    tracking_ = withTracking(
        [&] {
            const SkySchemeAsk ask{.glass = list::usesGlassSea(model_),
                                   .todoWindowOpen = coreState(model_).prefs().todoMode &&
                                                     listState(model_).mainWindowIsOpen()};
            // The time is read only while something asks for the sky.
            const bool asked = ask.glass || ask.todoWindowOpen;
            // Morning is only a filler: with nothing asking, skySchemeDark returns before it looks
            // at the phase.
            dark = skySchemeDark(ask, asked ? shownSkyPhase(model_) : SkyPhase::morning);
        },
        [self = QPointer(this)] {
            // After the change that fired it is over.
            if (self)
                QMetaObject::invokeMethod(
                    self.data(), [self] { if (self) self->follow(); }, Qt::QueuedConnection);
        });
    Appearance::shared().setSchemeDark(dark);
}

} // namespace brx::shell

#include "shell/SkyScheme.h"

#include "foundation/Observation.h"
#include "model/records/Moment.h"
#include "ui/Appearance.h"
#include "ui/SkyInk.h"

#include <QPointer>

namespace brx::shell {

std::optional<bool> skySchemeDark(bool glass, SkyPhase phase) {
    if (!glass)
        return std::nullopt;
    return phase == SkyPhase::dusk || phase == SkyPhase::night;
}

SkyScheme::SkyScheme(AppModel& model, QObject* parent) : QObject(parent), model_(model) { follow(); }

SkyScheme::~SkyScheme() { Appearance::shared().setSchemeDark(std::nullopt); }

void SkyScheme::follow() {
    std::optional<bool> dark;
    tracking_ = withTracking(
        [&] {
            const bool glass = list::usesGlassSea(model_);
            // The time is read only in the glass look.
            dark = skySchemeDark(glass, glass ? shownSkyPhase(model_) : SkyPhase::morning);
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

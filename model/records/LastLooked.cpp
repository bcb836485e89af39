#include "model/records/LastLooked.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "platform/UserDefaults.h"

namespace brx {

bool shell::isNewSinceLooked(const AppModel& model, const Loop& loop) {
    if (!loop.addedAt) return false;
    const std::optional<Timestamp> looked = model.day().lastLookedAt();
    if (!looked || loop.isDemo) return false;
    return *loop.addedAt > *looked;
}

void shell::markLooked(AppModel& model) {
    const Timestamp now = model.core().exactNow;
    model.day().setLastLookedAt(now);
    if (model.env().defaults) model.env().defaults->set(QStringLiteral("lastLookedAt"), now.seconds);
}

} // namespace brx

/*
 * Compares an item's added time with the last look held in the day state, and moves that look
 * forward.
 */
#include "model/records/LastLooked.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "platform/UserDefaults.h"
#include <optional>

namespace brx {

bool shell::isNewSinceLooked(const AppModel& model, const Loop& loop) {
    if (!loop.addedAt) return false;
    const std::optional<Timestamp> looked = dayState(model).lastLookedAt();
    if (!looked || loop.isDemo) return false;
    return *loop.addedAt > *looked;
}

void shell::markLooked(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    dayState(model).setLastLookedAt(now);
    // The day state is set either way; without a defaults store the look is simply not written
    // there.
    if (envOf(model).defaults) envOf(model).defaults->set(QStringLiteral("lastLookedAt"), now.seconds);
}

} // namespace brx

/*
 * Gives the times a card still has on offer: those sent with a done card, else the ones offered
 * earlier, as long as one of them starts after now.
 */
#include "model/Loop.h"

#include <algorithm>

namespace brx {

std::optional<DateIntervalList> Loop::timesStillOffered(Timestamp now) const {
    const bool sentSlots = status == Status::done && resolution && resolution->startsWith(QStringLiteral("Sent")) &&
                           offeredSlots.has_value();
    const std::optional<DateIntervalList>& candidates = sentSlots ? offeredSlots : offeredEarlier;
    if (!candidates)
        return std::nullopt;
    const bool ahead =
        std::any_of(candidates->begin(), candidates->end(), [now](const DateInterval& slot) { return slot.start > now; });
    // One slot ahead is enough to return the whole list, past slots included.
    return ahead ? candidates : std::nullopt;
}

} // namespace brx

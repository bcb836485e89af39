/*
 * Gives a copy of the card stored as the first thing, while its day is recent enough and the card
 * still exists.
 */
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"

#include "day/CalendarDayNumber.h"

namespace brx {

std::optional<Loop> AppModel::firstThingLoop() const {
    const std::optional<FirstThing>& stored = day().firstThing();
    if (!stored)
        return std::nullopt;
    (void)core().shownNow(); // a read of now
    const qint64 today = Calendar::current().dayNumber(core().exactNow);
    // A card stored for day 100 is given on days 100 to 103, not on 99 or 104.
    if (today < stored->day || today > stored->day + 3)
        return std::nullopt;
    if (const Loop* loop = findLoop(stored->loopID))
        return *loop;
    return std::nullopt;
}

} // namespace brx

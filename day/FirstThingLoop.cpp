/*
 * Looks up the item chosen as the first thing, as long as the choice is recent and the item still
 * exists.
 */
#include "model/records/FirstThing.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"

#include "model/records/CalendarDayNumber.h"

namespace brx {

std::optional<Loop> day::firstThingLoop(const AppModel& model) {
    const std::optional<FirstThing>& stored = model.day().firstThing();
    if (!stored)
        return std::nullopt;
    (void)model.core().shownNow(); // a read of now
    const qint64 today = Calendar::current().dayNumber(model.core().exactNow);
    // A choice for day 100 holds from day 100 through 103.
    if (today < stored->day || today > stored->day + 3)
        return std::nullopt;
    if (const Loop* loop = model.findLoop(stored->loopID))
        return *loop;
    return std::nullopt;
}

} // namespace brx

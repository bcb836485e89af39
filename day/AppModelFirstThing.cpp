#include "model/AppModel.h"

#include "day/CalendarDayNumber.h"

namespace brx {

std::optional<Loop> AppModel::firstThingLoop() const {
    const std::optional<FirstThing>& stored = firstThing();
    if (!stored)
        return std::nullopt;
    (void)shownNow(); // a read of now
    const qint64 today = Calendar::current().dayNumber(exactNow);
    if (today < stored->day || today > stored->day + 3)
        return std::nullopt;
    if (const Loop* loop = findLoop(stored->loopID))
        return *loop;
    return std::nullopt;
}

} // namespace brx

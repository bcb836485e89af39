#include "model/records/DeadlinePhrases.h"

#include "model/records/LocalTime.h"

namespace brx {

Timestamp nextMorningAtNine(Timestamp t, const Calendar& calendar) {
    return nextDayAt(t, QTime(9, 0), calendar.timeZone);
}

} // namespace brx

/*
 * Asks nextDayAt for 9:00 in the calendar's own time zone.
 */
#include "day/DeadlinePhrases.h"

#include "day/LocalTime.h"

namespace brx {

Timestamp nextMorningAtNine(Timestamp t, const Calendar& calendar) {
    return nextDayAt(t, QTime(9, 0), calendar.timeZone);
}

} // namespace brx

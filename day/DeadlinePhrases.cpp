#include "day/DeadlinePhrases.h"

#include "day/LocalTime.h"

namespace brx {

Timestamp nextMorningAtNine(Timestamp t, const Calendar& calendar) {
    const QDate day = localDate(t, calendar.timeZone);
    if (!day.isValid()) return t;
    return localMoment(day.addDays(1), QTime(9, 0), calendar.timeZone).value_or(t);
}

} // namespace brx

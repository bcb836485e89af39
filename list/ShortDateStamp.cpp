// The short date stamp of a timeline or list row.

#include "list/ShortDateStamp.h"

#include "foundation/ZonedDateText.h"

#include <cstdlib>

namespace brx::list {

QString shortStamp(Timestamp date, Timestamp now, const Calendar& calendar, const QLocale& locale) {
    const qint64 today = calendar.dayNumber(now);
    const qint64 day = calendar.dayNumber(date);
    // A day number of 0 counts as no day: the comparisons are then skipped and the stamp falls
    // through to the weekday.
    const bool placed = today != 0 && day != 0;
    if (placed && day == today)
        return timeOfDayText(date, locale, calendar.timeZone);
    if (placed && day == today - 1)
        return QStringLiteral("Yesterday");
    if (placed && day == today + 1)
        return QStringLiteral("Tomorrow");
    // With today 100, days 94 and 106 still get the weekday, 93 and 107 the month and day.
    if (placed && std::llabs(today - day) > 6)
        return zonedSkeletonText(date, QStringLiteral("MMMd"), locale, calendar.timeZone);
    return zonedSkeletonText(date, QStringLiteral("EEE"), locale, calendar.timeZone);
}

} // namespace brx::list

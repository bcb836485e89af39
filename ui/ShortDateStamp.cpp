// The short date stamp of a timeline or list row.

#include "ui/ShortDateStamp.h"

#include "foundation/ZonedDateText.h"
#include "model/records/LocalTime.h"

#include <cstdlib>

namespace brx::list {

QString shortStamp(Timestamp date, Timestamp now, const Calendar& calendar, const QLocale& locale) {
    const qint64 today = calendar.dayNumber(now);
    const qint64 day = calendar.dayNumber(date);
    // A day number of 0 counts as no day. No comparison then applies, and the stamp falls through
    // to the weekday.
    const bool placed = today != 0 && day != 0;
    if (placed && day == today)
        return timeOfDayText(date, locale, calendar.timeZone);
    if (placed && day == today - 1)
        return QStringLiteral("Yesterday");
    if (placed && day == today + 1)
        return QStringLiteral("Tomorrow");
    // Six days off still shows the weekday; seven would repeat today's weekday name, so the date
    // takes over, in the past and the future alike.
    if (placed && std::llabs(today - day) > 6)
        return zonedSkeletonText(date, QStringLiteral("MMMd"), locale, calendar.timeZone);
    return zonedSkeletonText(date, QStringLiteral("EEE"), locale, calendar.timeZone);
}

QString dayAndTimeWords(Timestamp at, Timestamp now, const Calendar& calendar, const QLocale& locale) {
    const QString time = timeOfDayText(at, locale, calendar.timeZone);
    const qint64 atDay = calendar.dayNumber(at);
    const qint64 today = calendar.dayNumber(now);
    // A missing day number gives 0 and a later day a negative count; both read as "Today".
    const qint64 days = atDay == 0 || today == 0 ? 0 : today - atDay;
    QString day;
    if (days < 1)
        day = QStringLiteral("Today");
    else if (days == 1)
        day = QStringLiteral("Yesterday");
    else if (days <= 6)
        day = zonedSkeletonText(at, QStringLiteral("EEEE"), locale, calendar.timeZone);
    else {
        // Years are compared in the calendar's time zone, not by distance: on 10 January, 20
        // December is only 21 days back yet carries its year.
        const bool sameYear = localDate(at, calendar.timeZone).year() == localDate(now, calendar.timeZone).year();
        day = zonedSkeletonText(at, sameYear ? QStringLiteral("MMMd") : QStringLiteral("yMMMd"), locale,
                                calendar.timeZone);
    }
    return day + QStringLiteral(", ") + time;
}

} // namespace brx::list

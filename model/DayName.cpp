/*
 * Names a day by counting calendar days back from now, both dates taken in the calendar's time
 * zone, so 23:59 yesterday is "Yesterday" even a few minutes later.
 */
#include "model/DayName.h"

#include "foundation/ZonedDateText.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/LocalTime.h"

#include <QDate>
#include <QLocale>

namespace brx {

QString dayName(Timestamp day, Timestamp now, const Calendar& calendar) {
    const QDate date = localDate(day, calendar.timeZone);
    const QDate today = localDate(now, calendar.timeZone);
    if (!date.isValid() || !today.isValid())
        return QStringLiteral("Today");
    const qint64 back = date.daysTo(today);
    if (back == 0)
        return QStringLiteral("Today");
    if (back == 1)
        return QStringLiteral("Yesterday");
    // The weekday stops at 6 days back because 7 would repeat today's weekday. Future days count
    // negative and take the dated form.
    const QString skeleton = back >= 2 && back <= 6 ? QStringLiteral("EEEE") : QStringLiteral("EEEMMMd");
    return zonedSkeletonText(day, skeleton, QLocale(), calendar.timeZone);
}

} // namespace brx

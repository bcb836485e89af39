#include "meetings/MeetingDayLabel.h"

#include "foundation/ZonedDateText.h"
#include "model/records/CalendarDayNumber.h"

#include <QLocale>

namespace brx {

QString meetings::meetingDayLabel(Timestamp date, Timestamp now) {
    const Calendar calendar = Calendar::current();
    const qint64 day = calendar.dayNumber(date);
    const qint64 today = calendar.dayNumber(now);
    if (day != 0 && day == today)
        return QStringLiteral("Today");
    // The day before by the calendar, not 24 hours back: on the day the
    // clocks change a day is 23 or 25 hours long.
    if (day != 0 && today != 0 && day == today - 1)
        return QStringLiteral("Yesterday");
    const qint64 back = today - day;
    if (day == 0 || today == 0 || (back >= 0 && back <= 6))
        return zonedSkeletonText(date, QStringLiteral("EEEE"), QLocale(), calendar.timeZone);
    return zonedSkeletonText(date, QStringLiteral("MMMd"), QLocale(), calendar.timeZone);
}

} // namespace brx

#include "people/DayTimeWords.h"

#include "model/records/LocalTime.h"
#include "foundation/ZonedDateText.h"

#include <QLocale>

namespace brx {

namespace {

// The start's day as `today` or `tomorrow` when it falls on the day of `now`
// or the next, else its weekday in the `weekday` skeleton; then `joiner`
// and the short time.
QString dayAndTime(Timestamp date, Timestamp now, const Calendar& calendar, const char* today, const char* tomorrow,
                   const char* weekday, const char* joiner) {
    const QTimeZone& zone = calendar.timeZone;
    const QDate day = localDate(date, zone);
    const QDate nowDay = localDate(now, zone);
    QString words;
    if (day.isValid() && day == nowDay)
        words = QLatin1String(today);
    else if (day.isValid() && nowDay.isValid() && day == nowDay.addDays(1))
        words = QLatin1String(tomorrow);
    else
        words = zonedSkeletonText(date, QLatin1String(weekday), QLocale(), zone);
    return words + QLatin1String(joiner) + timeOfDayText(date, QLocale(), zone);
}

} // namespace

QString dayTimeWords(Timestamp date, Timestamp now, const Calendar& calendar) {
    return dayAndTime(date, now, calendar, "today", "tomorrow", "EEEE", " at ");
}

QString meetingWhen(Timestamp start, Timestamp now, const Calendar& calendar) {
    return dayAndTime(start, now, calendar, "Today", "Tomorrow", "EEE", " ");
}

} // namespace brx

/*
 * Words a meeting's start by comparing calendar days in the calendar's zone, with one shared day
 * test behind a long and a short form.
 */
#include "people/MeetingWhenWords.h"

#include "model/records/LocalTime.h"
#include "foundation/ZonedDateText.h"

#include <QLocale>

namespace brx {

namespace {

enum class StartDay { today, tomorrow, later };

StartDay startDay(Timestamp date, Timestamp now, const QTimeZone& zone) {
    const QDate day = localDate(date, zone);
    const QDate today = localDate(now, zone);
    // Both days are calendar dates, not spans of 24 hours: at 23:50 a meeting at 00:10 is already
    // tomorrow. The validity check is needed because two invalid dates compare equal and would
    // read as today.
    if (day.isValid() && day == today)
        return StartDay::today;
    if (day.isValid() && today.isValid() && day == today.addDays(1))
        return StartDay::tomorrow;
    // Also covers days before today and dates that could not be worked out, so a meeting from
    // yesterday gets its weekday name.
    return StartDay::later;
}

} // namespace

QString meetingWhenWords(Timestamp date, Timestamp now, const Calendar& calendar) {
    const QTimeZone& zone = calendar.timeZone;
    const QString time = timeOfDayText(date, QLocale(), zone);
    switch (startDay(date, now, zone)) {
    case StartDay::today: return QStringLiteral("today at ") + time;
    case StartDay::tomorrow: return QStringLiteral("tomorrow at ") + time;
    case StartDay::later: break;
    }
    return zonedSkeletonText(date, QStringLiteral("EEEE"), QLocale(), zone) + QStringLiteral(" at ") + time;
}

QString meetingWhen(Timestamp start, Timestamp now, const Calendar& calendar) {
    const QTimeZone& zone = calendar.timeZone;
    const QString time = timeOfDayText(start, QLocale(), zone);
    switch (startDay(start, now, zone)) {
    case StartDay::today: return QStringLiteral("Today ") + time;
    case StartDay::tomorrow: return QStringLiteral("Tomorrow ") + time;
    case StartDay::later: break;
    }
    return zonedSkeletonText(start, QStringLiteral("EEE"), QLocale(), zone) + QLatin1Char(' ') + time;
}

} // namespace brx

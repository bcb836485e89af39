#include "day/DayLabels.h"

#include "foundation/ZonedDateText.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace brx::windows {

bool sameDay(Timestamp a, Timestamp b, const Calendar& calendar) {
    const qint64 day = calendar.dayNumber(a);
    return day != 0 && day == calendar.dayNumber(b);
}

namespace {

enum class DayWords { today, yesterday, weekday, monthAndDay };

// Which words name the day of `at` seen from `now`: today, yesterday (the
// day before by the calendar, not 24 hours back: on the day the clocks
// change a day is 23 or 25 hours long), the weekday within the past six days
// (or any day whose distance cannot be told; with `aheadByWeekday` also the
// days ahead), else the month and day.
DayWords dayWords(Timestamp at, Timestamp now, const Calendar& calendar, bool aheadByWeekday) {
    if (sameDay(at, now, calendar))
        return DayWords::today;
    const qint64 day = calendar.dayNumber(at);
    const qint64 today = calendar.dayNumber(now);
    if (day != 0 && today != 0 && day == today - 1)
        return DayWords::yesterday;
    if (day == 0 || today == 0)
        return DayWords::weekday;
    const qint64 back = today - day;
    return back < 7 && (back >= 0 || aheadByWeekday) ? DayWords::weekday : DayWords::monthAndDay;
}

QString dayWordsText(DayWords words, Timestamp at, const Calendar& calendar) {
    switch (words) {
    case DayWords::today: return QStringLiteral("Today");
    case DayWords::yesterday: return QStringLiteral("Yesterday");
    case DayWords::weekday: return zonedSkeletonText(at, QStringLiteral("EEEE"), QLocale(), calendar.timeZone);
    case DayWords::monthAndDay: return zonedSkeletonText(at, QStringLiteral("MMMd"), QLocale(), calendar.timeZone);
    }
    return {};
}

} // namespace

QString dayTimeLabel(Timestamp at, Timestamp now, const Calendar& calendar) {
    const DayWords words = dayWords(at, now, calendar, false);
    const QString day = dayWordsText(words, at, calendar);
    if (words == DayWords::monthAndDay)
        return day;
    return day + QLatin1Char(' ') + timeOfDayText(at, QLocale(), calendar.timeZone);
}

QString dayTitle(Timestamp day, Timestamp now, const Calendar& calendar) {
    return dayWordsText(dayWords(day, now, calendar, true), day, calendar);
}

QString meetingRecordLine(const MeetingRecord& record, Timestamp now, const Calendar& calendar) {
    const double seconds = record.end - record.start;
    const qint64 whole = std::isfinite(seconds) ? qint64(std::trunc(seconds / 60)) : 0;
    QStringList parts{dayTimeLabel(record.start, now, calendar),
                      QString::number(whole < 2 ? 1 : whole) + QStringLiteral(" min")};
    if (!record.attendees.empty()) {
        QStringList names;
        for (const MeetingPerson& person : record.attendees)
            names.append(person.name.isEmpty() ? person.email : person.name);
        parts.append(names.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace brx::windows

/*
 * Places moments and calendar entries on days, so that views can ask what is left today, when the
 * next meeting starts or how a due date reads. Moments become day numbers or local dates through
 * the caller's calendar, and plain comparisons do the rest. A day number or weekday of 0 stands
 * for a moment that cannot be placed and never counts as a match. Apart from a per-thread store of
 * recent day times, nothing is kept between calls.
 */
#include "model/MomentDay.h"

#include "foundation/RecentResults.h"
#include "model/records/LocalTime.h"

#include <set>
#include <tuple>

namespace brx {

namespace {

// The test for 0 keeps two moments that the calendar cannot place from passing as the same day.
bool onDay(Timestamp t, qint64 day, const Calendar& calendar) { return day != 0 && calendar.dayNumber(t) == day; }

template <class Entry>
std::vector<Entry> entriesLeftOnDay(const std::vector<Entry>& entries, Timestamp now, const Calendar& calendar) {
    const qint64 today = calendar.dayNumber(now);
    std::vector<Entry> out;
    // An entry that ends exactly at `now` is already over: at 10:00 a 9:00 to 10:00 entry drops
    // out, one to 10:01 stays.
    for (const Entry& entry : entries)
        if (onDay(entry.start, today, calendar) && entry.end > now)
            out.push_back(entry);
    return out;
}

} // namespace

std::optional<Timestamp> dayAt(Timestamp now, qint64 days, qint64 hour, qint64 minute, const Calendar& calendar) {
    // Checked while the values are still 64-bit, since narrowing to int below could turn a huge
    // number into a valid hour.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    const QDate day = localDate(now, calendar.timeZone);
    return localMoment(day.addDays(days), QTime(int(hour), int(minute), 0), calendar.timeZone);
}

Timestamp todayAt(Timestamp now, qint64 hour, qint64 minute, const Calendar& calendar) {
    // The lists, the footer and the pill of one moment all ask for its
    // wind-down.
    thread_local RecentResults<std::tuple<double, QTimeZone, qint64, qint64>, Timestamp> recent;
    // The key holds everything the result depends on; of the calendar, dayAt reads only the time
    // zone. A new input to dayAt must join the key, or stale times come back.
    return recent.get({now.seconds, calendar.timeZone, hour, minute},
                      [&] { return dayAt(now, 0, hour, minute, calendar).value_or(now); });
}

std::optional<QString> dueWordsFor(std::optional<Timestamp> date, Timestamp now, const Calendar& calendar) {
    if (!date)
        return std::nullopt;
    const qint64 today = calendar.dayNumber(now);
    const qint64 due = calendar.dayNumber(*date);
    if (today == 0 || due == 0) // a moment the calendar cannot place
        return std::nullopt;
    // Counted in calendar days, not hours: at 23:50 something due at 00:10 is "Due tomorrow", and
    // something due earlier today is still "Due today".
    const qint64 days = due - today;
    if (days < 0)
        return QStringLiteral("Overdue");
    if (days == 0)
        return QStringLiteral("Due today");
    if (days == 1)
        return QStringLiteral("Due tomorrow");
    return std::nullopt;
}

int weekdayNumber(Timestamp t, const Calendar& calendar) {
    const QDate day = localDate(t, calendar.timeZone);
    if (!day.isValid())
        return 0;
    // Sunday gives 7 % 7 + 1 = 1, Monday 1 + 1 = 2 and Saturday 6 + 1 = 7.
    return day.dayOfWeek() % 7 + 1; // Qt counts Monday 1 to Sunday 7
}

const std::set<int>& defaultWorkDays() {
    static const std::set<int> days{2, 3, 4, 5, 6};
    return days;
}

std::set<int> workDaysOrDefault(const std::vector<qint64>& workDays) {
    std::set<int> days;
    // Numbers out of range are dropped one by one: {7, 9} leaves {7}, while {0, 9} leaves nothing
    // and so gives the default. As 0 never gets in, isWorkDay is false for a moment without a
    // weekday.
    for (qint64 d : workDays)
        if (d >= 1 && d <= 7)
            days.insert(int(d));
    return days.empty() ? defaultWorkDays() : days;
}

bool isWorkDay(Timestamp now, const std::vector<qint64>& workDays, const Calendar& calendar) {
    return workDaysOrDefault(workDays).contains(weekdayNumber(now, calendar));
}

std::optional<Meeting> nextMeetingOnDay(const std::vector<Meeting>& meetings, Timestamp now,
                                        const Calendar& calendar) {
    const qint64 today = calendar.dayNumber(now);
    for (const Meeting& meeting : meetings)
        if (meeting.start > now && onDay(meeting.start, today, calendar))
            return meeting;
    return std::nullopt;
}

std::optional<Timestamp> nextStartWhenFree(const std::vector<Meeting>& meetings, Timestamp now,
                                           const Calendar& calendar) {
    // This looks at no day, so a meeting that began yesterday and still runs also means not free.
    for (const Meeting& meeting : meetings)
        if (meeting.start <= now && meeting.end > now) // tentative ones count here
            return std::nullopt;
    const std::optional<Meeting> next = nextMeetingOnDay(meetings, now, calendar);
    // In seconds: a start exactly 900 away still gives none, one 901 away is returned.
    if (!next || next->start - now <= 900)
        return std::nullopt;
    return next->start;
}

std::vector<HeldTime> leftOnDay(const std::vector<HeldTime>& entries, Timestamp now, const Calendar& calendar) {
    return entriesLeftOnDay(entries, now, calendar);
}

std::vector<BusyBlock> leftOnDay(const std::vector<BusyBlock>& entries, Timestamp now, const Calendar& calendar) {
    return entriesLeftOnDay(entries, now, calendar);
}

std::vector<Meeting> leftOnDay(const std::vector<Meeting>& entries, Timestamp now, const Calendar& calendar) {
    return entriesLeftOnDay(entries, now, calendar);
}

} // namespace brx

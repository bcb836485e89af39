/*
 * Turns calendar events into stretches of time: held times, busy blocks and plain busy intervals.
 * heldTimeFrom and busyBlockFrom accept timed events alone, through timedSpan, and busyBlockFrom
 * takes what neither heldTimeFrom nor meetingFrom claims. busyInterval is wider: it includes held
 * times and meetings, and reads all-day dates as days in the calendar's time zone.
 */
#include "google/EventTimes.h"

#include "google/EventMeetings.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace brx {

namespace {

struct TimedSpan {
    Timestamp start;
    Timestamp end;
};

// Both times read and the end after the start.
std::optional<TimedSpan> timedSpan(const CalendarEvent& event) {
    const std::optional<Timestamp> start = event.startTime();
    const std::optional<Timestamp> end = event.endTime();
    if (!start || !end || !(*end > *start))
        return std::nullopt;
    return TimedSpan{*start, *end};
}

std::optional<Timestamp> dayStart(const QDate& day, const Calendar& calendar) {
    if (!day.isValid())
        return std::nullopt;
    // Gives the first moment of the day, even where a clock change skips midnight.
    const QDateTime start = day.startOfDay(calendar.timeZone);
    if (!start.isValid())
        return std::nullopt;
    return Timestamp::fromUnixSeconds(double(start.toMSecsSinceEpoch()) / 1000.0);
}

// An all-day date, read as an ISO Gregorian "yyyy-MM-dd".
std::optional<Timestamp> allDayStart(const std::optional<CalendarEvent::Time>& time, const Calendar& calendar) {
    if (!time || !time->date || time->date->size() != 10)
        return std::nullopt;
    return dayStart(QDate::fromString(*time->date, Qt::ISODate), calendar);
}

} // namespace

std::optional<Timestamp> startOfDayAfter(Timestamp t, qint64 days, const Calendar& calendar) {
    const double unix = t.unixSeconds();
    // Converting an infinite or NaN value to an integer below would be undefined.
    if (!std::isfinite(unix))
        return std::nullopt;
    // Rounds down so that times before 1970 stay in their own day: -0.0005 seconds is -0.5 ms and
    // becomes -1, where truncation would give 0, the next day in UTC.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(unix * 1000.0)), calendar.timeZone);
    if (!local.isValid())
        return std::nullopt;
    // Steps by calendar days, not by 24 hours, so a 23- or 25-hour day still lands on a day's
    // start. Zero gives the start of the day holding `t`.
    return dayStart(local.date().addDays(days), calendar);
}

std::optional<HeldTime> heldTimeFrom(const CalendarEvent& event) {
    if (event.isCancelled())
        return std::nullopt;
    const std::optional<QString> hold = event.marker(kHoldMarker);
    // The hold marker wins when both are present; the last member of HeldTime is true when the
    // event marker was used.
    const std::optional<QString> marker = hold ? hold : event.marker(kEventMarker);
    if (!marker)
        return std::nullopt;
    const std::optional<TimedSpan> span = timedSpan(event);
    if (!span)
        return std::nullopt;
    return HeldTime{event.id, event.summary.value_or(QStringLiteral("Held")), span->start, span->end, *marker,
                    !hold.has_value()};
}

std::optional<BusyBlock> busyBlockFrom(const CalendarEvent& event) {
    if (event.isCancelled() || event.isTransparent() || heldTimeFrom(event) || meetingFrom(event))
        return std::nullopt;
    const std::optional<TimedSpan> span = timedSpan(event);
    // The declined test is needed here because meetingFrom gives nothing for a declined event,
    // which would otherwise pass as busy.
    if (!span || event.selfAnswer() == u"declined")
        return std::nullopt;
    return BusyBlock{event.id, event.summary.value_or(QStringLiteral("Busy")), span->start, span->end};
}

std::optional<DateInterval> busyInterval(const CalendarEvent& event, const Calendar& calendar) {
    if (event.isCancelled() || event.isTransparent() || event.selfAnswer() == u"declined")
        return std::nullopt;
    const std::optional<Timestamp> start = event.startTime();
    const std::optional<Timestamp> end = event.endTime();
    if (start && end) {
        // Once both times are read, an empty or reversed span ends here, without trying the dates.
        if (!(*end > *start))
            return std::nullopt;
        return DateInterval{*start, *end - *start};
    }
    const std::optional<Timestamp> firstDay = allDayStart(event.start, calendar);
    const std::optional<Timestamp> endDay = allDayStart(event.end, calendar);
    if (!firstDay || !endDay || !(*endDay > *firstDay))
        return std::nullopt;
    // The end date itself is not covered: an event from the 1st to the 2nd fills the 1st, normally
    // 24 hours.
    return DateInterval{*firstDay, *endDay - *firstDay};
}

std::vector<DateInterval> busyIntervals(const std::vector<CalendarEvent>& events, const Calendar& calendar) {
    // Keeps the order of the events; overlapping intervals are not merged.
    std::vector<DateInterval> out;
    for (const CalendarEvent& event : events)
        if (std::optional<DateInterval> interval = busyInterval(event, calendar))
            out.push_back(*interval);
    return out;
}

} // namespace brx

/*
 * Finds free time between busy intervals, inside a daily window given in minutes after local
 * midnight. Every search sorts its own copy of the busy list, walks local dates, and lets dayGaps
 * cut each date's window into gaps. Gap starts are then rounded up to a clock mark, and the length
 * is tested again because rounding can use up a gap. findFreeSlot takes the first fit, freeSlots
 * one fit per requested day, and openTimesIn up to three openings on different days.
 */
#include "model/FreeSlots.h"

#include "model/records/LocalTime.h"
#include "model/SortOrders.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace brx {

namespace {

// Half an hour in seconds; kEarliestOffer is an hour in seconds too, while the two day limits
// count local dates with the starting date included.
constexpr double kShortestOpening = 1800;
constexpr int kOpenTimeDays = 14;
constexpr double kEarliestOffer = 3600;
constexpr int kHoldSearchDays = 7;

// The weekday of a date counted from Sunday (1) to Saturday (7).
int freeSlotsWeekday(QDate date) { return date.dayOfWeek() % 7 + 1; }

// Flooring keeps a fractional moment before the epoch in its own second, where a plain cast would
// move it towards zero.
QDateTime freeSlotsLocal(Timestamp t, const Calendar& calendar) {
    return QDateTime::fromSecsSinceEpoch(qint64(std::floor(t.unixSeconds())), calendar.timeZone);
}

} // namespace

// Monday to Friday in the numbering of freeSlotsWeekday, where Sunday is 1.
const std::set<int>& day::holdWeekdays() {
    static const std::set<int> days{2, 3, 4, 5, 6};
    return days;
}

void day::sortIntervalsByStart(std::vector<DateInterval>& intervals) { sortStably(intervals, intervalStartOrder); }

std::optional<Timestamp> day::dayMinute(QDate day, int minutes, const Calendar& calendar) {
    if (!day.isValid() || minutes < 0)
        return std::nullopt;
    // Minutes past 1439 run into later dates: 1500 becomes 01:00 on the next day, and 1440 its
    // midnight, since QTime has no hour 24.
    const QDate date = day.addDays(minutes / 1440);
    const int inDay = minutes % 1440;
    return localMoment(date, QTime(inDay / 60, inDay % 60), calendar.timeZone);
}

// Expects busy intervals ordered by start and a positive `shortest`. A cursor marks the end of the
// time covered so far, and whatever lies between it and the next busy start is a gap if long
// enough.
std::vector<DateInterval> day::dayGaps(const std::vector<DateInterval>& sortedBusy, Timestamp from, QDate day,
                                       int windowStart, int windowEnd, double shortest, const Calendar& calendar) {
    std::vector<DateInterval> gaps;
    const auto opens = dayMinute(day, windowStart, calendar);
    const auto closes = dayMinute(day, windowEnd, calendar);
    if (!opens || !closes)
        return gaps;
    Timestamp cursor = std::max(from, *opens);
    for (const DateInterval& busy : sortedBusy) {
        if (!(busy.end() > cursor) || !(busy.start < *closes))
            continue;
        if (busy.start - cursor >= shortest)
            gaps.push_back({cursor, busy.start - cursor});
        // The maximum matters for nested intervals: after 10:00 to 11:00, one from 10:15 to 10:30
        // must not pull the cursor back into busy time.
        cursor = std::max(cursor, busy.end());
    }
    if (*closes - cursor >= shortest)
        gaps.push_back({cursor, *closes - cursor});
    return gaps;
}

// `step` is in seconds and counted from the full hour, so marks repeat hourly only when it divides
// 3600. With 900, 10:07:20 is 440 seconds in and gains 460, giving 10:15.
Timestamp day::roundedUpTo(Timestamp t, int step, const Calendar& calendar) {
    // A moment no clock shows stays as it is.
    if (!(std::abs(t.seconds) <= 1e13))
        return t;
    const QDateTime local = freeSlotsLocal(t, calendar);
    if (!local.isValid())
        return t;
    const QTime time = local.time();
    const int offset = (time.minute() * 60 + time.second()) % step;
    return offset == 0 ? t : t + double(step - offset);
}

std::optional<DateInterval> day::findFreeSlot(std::vector<DateInterval> busy, Timestamp from, int dayStartMinutes,
                                              int dayEndMinutes, const Calendar& calendar, double duration) {
    if (!(duration > 0 && duration <= Timestamp::kDaySeconds))
        return std::nullopt;
    // Rounding reads whole seconds and would carry a fraction along, so it is dropped first.
    from = Timestamp{std::floor(from.seconds)};
    sortIntervalsByStart(busy);
    const QDate first = localDate(from, calendar.timeZone);
    if (!first.isValid())
        return std::nullopt;
    for (int offset = 0; offset < kHoldSearchDays; ++offset) {
        const QDate day = first.addDays(offset);
        if (!holdWeekdays().contains(freeSlotsWeekday(day)))
            continue;
        for (const DateInterval& gap : dayGaps(busy, from, day, dayStartMinutes, dayEndMinutes, duration, calendar)) {
            const Timestamp start = roundedUpTo(gap.start, 900, calendar);
            // A gap from 10:05 to 10:40 holds 30 minutes, but from the rounded start of 10:15 they
            // would end at 10:45, so the search moves on.
            if (start + duration <= gap.end())
                return DateInterval{start, duration};
        }
    }
    return std::nullopt;
}

// A part may come back empty, with its end at or before its start: a day ending at 1320 gives an
// evening of 1320 to 1260. freeSlots answers that with no slots.
std::pair<int, int> day::partWindow(DayPart part, int dayStart, int dayEnd) {
    switch (part) {
    case DayPart::morning:
        return {dayStart, std::min(dayEnd, 720)};
    case DayPart::afternoon:
        return {std::max(dayStart, 720), dayEnd};
    case DayPart::evening:
        return {std::max(dayEnd, 1020), 1260};
    case DayPart::any:
        break;
    }
    return {dayStart, dayEnd};
}

std::vector<int> day::thinnedIndices(int times, int count) {
    std::vector<int> picked;
    if (times <= 0 || count <= 0)
        return picked;
    if (times >= count) {
        for (int i = 0; i < count; ++i)
            picked.push_back(i);
        return picked;
    }
    // One pick is handled apart because the spacing below divides by times - 1.
    if (times == 1)
        return {0};
    // Spreads the picks evenly and keeps both ends: 3 of 10 gives 0, 4.5 rounded to 5, and 9.
    for (int j = 0; j < times; ++j)
        picked.push_back(int(std::round(double(j) * double(count - 1) / double(times - 1))));
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    return picked;
}

std::vector<DateInterval> day::freeSlots(int times, const std::vector<Timestamp>& days, DayPart part,
                                         std::vector<DateInterval> busy, Timestamp from, int dayStart,
                                         double length, int dayEnd, const Calendar& calendar) {
    if (!(length > 0 && length <= Timestamp::kDaySeconds))
        return {};
    from = Timestamp{std::floor(from.seconds)};
    const auto [windowStart, windowEnd] = partWindow(part, dayStart, dayEnd);
    if (windowEnd <= windowStart)
        return {};
    sortIntervalsByStart(busy);
    std::vector<DateInterval> found;
    for (const Timestamp dayMoment : days) {
        // The day is searched from `from` on: a day before that of `from` is
        // searched on the day of `from`, where no gap starts on it.
        const Timestamp base = std::max(from, dayMoment);
        const QDate searched = localDate(base, calendar.timeZone);
        const QDate placed = localDate(dayMoment, calendar.timeZone);
        if (!searched.isValid() || !holdWeekdays().contains(freeSlotsWeekday(searched)))
            continue;
        for (const DateInterval& gap : dayGaps(busy, base, searched, windowStart, windowEnd, length, calendar)) {
            // Also drops a gap that begins after midnight when the window reaches past 1440
            // minutes.
            if (localDate(gap.start, calendar.timeZone) != placed)
                continue;
            const Timestamp start = roundedUpTo(gap.start, 900, calendar);
            if (start + length <= gap.end()) {
                found.push_back({start, length});
                break;
            }
        }
    }
    // Thinning waits until all days are searched, so the picks spread over days that really have a
    // slot, in the order of `days`.
    std::vector<DateInterval> kept;
    for (const int index : thinnedIndices(times, int(found.size())))
        kept.push_back(found[size_t(index)]);
    return kept;
}

Timestamp day::roundedUpToHalfHour(Timestamp date, const Calendar& calendar) {
    return roundedUpTo(date, 1800, calendar);
}

// Takes the earliest usable opening of each day only if `free` is in time order. Openings are cut
// to `lengthSeconds` but may be shorter, down to half an hour.
std::vector<DateInterval> day::oneSlotPerDay(const std::vector<DateInterval>& free, int limit,
                                             const Calendar& calendar, double lengthSeconds) {
    std::vector<DateInterval> chosen;
    std::vector<QDate> chosenDays;
    for (const DateInterval& interval : free) {
        if (int(chosen.size()) >= limit)
            break;
        const QDate day = localDate(interval.start, calendar.timeZone);
        if (std::find(chosenDays.begin(), chosenDays.end(), day) != chosenDays.end())
            continue;
        const Timestamp start = roundedUpToHalfHour(interval.start, calendar);
        const Timestamp end = std::min(start + lengthSeconds, interval.end());
        // 10:10 to 10:50 rounds to 10:30 and leaves 20 minutes, so it is passed over. The day is
        // recorded only on success, which leaves a later opening that day its chance.
        if (end - start >= kShortestOpening) {
            chosen.push_back({start, end - start});
            chosenDays.push_back(day);
        }
    }
    return chosen;
}

std::vector<DateInterval> day::openTimesIn(std::vector<DateInterval> busy, Timestamp now, int from, int until,
                                           const std::set<int>& days, const Calendar& calendar) {
    const Timestamp earliest = now + kEarliestOffer;
    sortIntervalsByStart(busy);
    const QDate first = localDate(earliest, calendar.timeZone);
    std::vector<DateInterval> openings;
    if (!first.isValid())
        return openings;
    // Stepping by date rather than by 86400 seconds keeps each weekday right when the clocks
    // change. Gaps are gathered in time order, as oneSlotPerDay needs.
    for (int offset = 0; offset < kOpenTimeDays; ++offset) {
        const QDate day = first.addDays(offset);
        if (!days.contains(freeSlotsWeekday(day)))
            continue;
        for (const DateInterval& gap : dayGaps(busy, earliest, day, from, until, kShortestOpening, calendar))
            openings.push_back(gap);
    }
    return oneSlotPerDay(openings, 3, calendar, 3600);
}

} // namespace brx

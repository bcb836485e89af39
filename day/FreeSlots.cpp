/*
 * Looks for an opening in two passes. The first walks seven days and collects, in time order, the
 * gaps of sufficient length between busy intervals inside each weekday's window; the second takes
 * the first gap that is still long enough once its start is moved to a quarter hour. slotLabel
 * puts such a slot into words, judging days in the calendar's time zone.
 */
#include "day/FreeSlots.h"

#include "foundation/ZonedDateText.h"
#include "model/records/LocalTime.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace brx {

namespace {

// Monday to Friday, whatever the user's own work days.
bool freeSlotsWorkDay(QDate day) { return day.dayOfWeek() <= 5; }

// 570 gives 9:30 on that day. 1440 needs its own case because QTime has no 24:00, so it becomes
// the next day's midnight.
std::optional<Timestamp> freeSlotsWallTime(QDate day, int minutes, const QTimeZone& zone) {
    if (minutes < 0 || minutes > 24 * 60)
        return std::nullopt;
    if (minutes == 24 * 60)
        return localMoment(day.addDays(1), QTime(0, 0), zone);
    return localMoment(day, QTime(minutes / 60, minutes % 60), zone);
}

} // namespace

std::optional<DateInterval> day::findFreeSlot(std::vector<DateInterval> busy, Timestamp from, int dayStartMinutes,
                                              int dayEndMinutes, const Calendar& calendar, double duration) {
    // Written as a negation so that NaN is turned away too.
    if (!(duration > 0))
        return std::nullopt;
    from = Timestamp{std::floor(from.seconds)};
    // The cursor below only moves forward, so the intervals must come in order of their starts.
    std::ranges::stable_sort(busy, {}, &DateInterval::start);
    const QTimeZone& zone = calendar.timeZone;
    const QDate first = localDate(from, zone);
    if (!first.isValid())
        return std::nullopt;
    std::vector<DateInterval> gaps;
    for (int offset = 0; offset < 7; ++offset) {
        const QDate day = first.addDays(offset);
        if (!freeSlotsWorkDay(day))
            continue;
        const std::optional<Timestamp> windowStart = freeSlotsWallTime(day, dayStartMinutes, zone);
        const std::optional<Timestamp> windowEnd = freeSlotsWallTime(day, dayEndMinutes, zone);
        if (!windowStart || !windowEnd)
            continue;
        Timestamp cursor = std::max(from, *windowStart);
        for (const DateInterval& b : busy) {
            if (!(b.end() > cursor) || !(b.start < *windowEnd))
                continue;
            // For an interval that began before the cursor this difference is negative, so no gap
            // is added.
            if (b.start - cursor >= duration)
                gaps.push_back({cursor, b.start - cursor});
            // The maximum keeps a contained interval from pulling the cursor back: after 10:00 to
            // 12:00, one from 10:30 to 11:00 leaves it at 12:00.
            cursor = std::max(cursor, b.end());
        }
        if (*windowEnd - cursor >= duration)
            gaps.push_back({cursor, *windowEnd - cursor});
    }
    for (const DateInterval& gap : gaps) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(gap.start.unixSeconds()), zone);
        // Seconds past the last quarter hour. A gap from 10:07:30 has r = 450 and starts at 10:15;
        // if it ends at 10:40, a slot of 30 minutes no longer fits and the next gap is tried.
        const double r = double((local.time().minute() % 15) * 60 + local.time().second());
        const Timestamp start = r == 0 ? gap.start : gap.start + (900 - r);
        if (start + duration <= gap.end())
            return DateInterval{start, duration};
    }
    return std::nullopt;
}

QString day::slotLabel(const DateInterval& slot, Timestamp now, const Calendar& calendar) {
    const QTimeZone& zone = calendar.timeZone;
    const QLocale locale;
    const QDate start = localDate(slot.start, zone);
    const QDate today = localDate(now, zone);
    QString word;
    if (start == today)
        word = QStringLiteral("Today");
    else if (start == today.addDays(1))
        word = QStringLiteral("Tomorrow");
    else
        word = zonedSkeletonText(slot.start, QStringLiteral("EEEE"), locale, zone);
    return word + QStringLiteral(", ") + timeOfDayText(slot.start, locale, zone) + QStringLiteral(" \u2013 ") +
           timeOfDayText(slot.end(), locale, zone);
}

} // namespace brx

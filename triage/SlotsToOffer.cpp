/*
 * Turns free intervals into a short list of slots, at most one per calendar day. Each start is
 * rounded up on the calendar's local clock, then the length is cut to what the interval still
 * holds.
 */
#include "triage/SlotsToOffer.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace brx::triage {

namespace {

constexpr double kOfferHalfHour = 1800;

} // namespace

Timestamp roundedUpToHalfHour(Timestamp date, const Calendar& calendar) {
    // Written as a negation so that NaN is returned unchanged too. The bound keeps the
    // milliseconds within qint64.
    if (!(std::abs(date.seconds) <= 1e13))
        return date;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(date.unixSeconds() * 1000.0)),
                                                           calendar.timeZone);
    if (!local.isValid())
        return date;
    const QTime time = local.time();
    // At 10:42:10, `past` is 12 * 60 + 10 = 730, so 1070 seconds are added and the result is
    // 11:00:00.
    const int past = (time.minute() % 30) * 60 + time.second();
    return past == 0 ? date : date + (kOfferHalfHour - past);
}

std::vector<DateInterval> oneSlotPerDay(const std::vector<DateInterval>& free, int limit, const Calendar& calendar,
                                        double lengthSeconds) {
    std::vector<DateInterval> chosen;
    for (const DateInterval& interval : free) {
        if (std::ssize(chosen) >= limit)
            break;
        const qint64 day = calendar.dayNumber(interval.start);
        if (std::ranges::any_of(chosen, [&](const DateInterval& s) { return calendar.dayNumber(s.start) == day; }))
            continue;
        const Timestamp start = roundedUpToHalfHour(interval.start, calendar);
        const Timestamp end = std::min(start + lengthSeconds, interval.end());
        // An interval from 9:10 to 9:50 starts at 9:30 after rounding and keeps only 20 minutes,
        // so it is dropped. A later interval that day can still be chosen.
        if (end - start >= kOfferHalfHour)
            chosen.push_back(DateInterval{start, end - start});
    }
    return chosen;
}

} // namespace brx::triage

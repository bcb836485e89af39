#include "model/records/LocalTime.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <vector>

namespace brx {

namespace {

// About a million years either way: far beyond any date the app meets, and
// safely inside what QDateTime converts.
constexpr double kLimitSeconds = 3.2e13;

// Made once: each QTimeZone::utc() allocates a zone of its own.
const QTimeZone& utcZone() {
    static const QTimeZone utc = QTimeZone::utc();
    return utc;
}

int offsetAt(const QTimeZone& zone, qint64 unixSeconds) {
    return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(unixSeconds, utcZone()));
}

// The wall clock of the zone at a moment, as seconds of a clock that runs on
// UTC (so it compares with a wall time read the same way).
qint64 wallAt(const QTimeZone& zone, qint64 unixSeconds) { return unixSeconds + offsetAt(zone, unixSeconds); }

} // namespace

QDate localDate(Timestamp t, const QTimeZone& zone) {
    const double unix = t.unixSeconds();
    if (!std::isfinite(unix) || std::fabs(unix) > kLimitSeconds || !zone.isValid())
        return {};
    const qint64 ms = qint64(std::floor(unix * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(ms, zone).date();
}

std::optional<Timestamp> localMoment(QDate day, QTime time, const QTimeZone& zone) {
    if (!day.isValid() || !time.isValid() || !zone.isValid())
        return std::nullopt;
    const QDateTime wallAsUtc(day, QTime(time.hour(), time.minute(), time.second()), utcZone());
    if (!wallAsUtc.isValid())
        return std::nullopt;
    const qint64 wall = wallAsUtc.toSecsSinceEpoch();
    const double fraction = time.msec() / 1000.0;

    // The offsets in force around that wall time. A moment that shows it
    // lies within a day of it, and the clocks change at most once or twice
    // in that span.
    std::vector<int> offsets;
    for (qint64 probe : {wall - 86400, wall, wall + 86400}) {
        const int offset = offsetAt(zone, probe);
        if (std::find(offsets.begin(), offsets.end(), offset) == offsets.end())
            offsets.push_back(offset);
    }

    // Every moment at which the clocks show the wall time; the first wins.
    std::optional<qint64> first;
    for (int offset : offsets) {
        const qint64 candidate = wall - offset;
        if (offsetAt(zone, candidate) == offset && (!first || candidate < *first))
            first = candidate;
    }
    if (first)
        return Timestamp::fromUnixSeconds(double(*first) + fraction);

    // The clocks skip the wall time: the next existing time is the moment
    // they jumped, the first moment whose wall clock reaches it.
    const auto [minOffset, maxOffset] = std::minmax_element(offsets.begin(), offsets.end());
    qint64 before = wall - *maxOffset; // shows an earlier time
    qint64 after = wall - *minOffset;  // shows a later time
    if (!(wallAt(zone, before) < wall && wallAt(zone, after) >= wall))
        return std::nullopt;
    while (after - before > 1) {
        const qint64 mid = before + (after - before) / 2;
        if (wallAt(zone, mid) >= wall)
            after = mid;
        else
            before = mid;
    }
    return Timestamp::fromUnixSeconds(double(after));
}

Timestamp nextDayAt(Timestamp t, QTime time, const QTimeZone& zone) {
    const QDate day = localDate(t, zone);
    if (!day.isValid())
        return t;
    return localMoment(day.addDays(1), time, zone).value_or(t);
}

} // namespace brx

#include "model/records/CalendarDayNumber.h"

#include <QDate>
#include <QDateTime>

#include <array>
#include <cmath>
#include <limits>

namespace brx {

namespace {

constexpr qint64 kDayMs = 86400000;
// The Julian day of 1970-01-01.
constexpr qint64 kUnixEpochJulianDay = 2440588;

// A stretch of time between two of a zone's transitions, over which its
// offset from UTC stays the same. Both ends are left out: a moment on a
// transition is converted in full.
struct OffsetSpan {
    qint64 afterMs = 0;
    qint64 beforeMs = 0;
    qint64 offsetMs = 0;
};

// The spans of one zone that the day numbers of this thread met last. A
// long list's moments mostly fall in the few spans of the last year or two,
// and finding a day by its zone's rules costs far more than the arithmetic.
class OffsetSpans {
public:
    // The local day of `ms` since 1970 as a Julian day.
    qint64 julianDay(qint64 ms, const QTimeZone& zone) {
        if (!(zone == zone_)) {
            zone_ = zone;
            count_ = 0;
            next_ = 0;
        }
        for (std::size_t i = 0; i < count_; ++i) {
            const OffsetSpan& s = spans_[i];
            if (ms > s.afterMs && ms < s.beforeMs)
                return floorDay(ms + s.offsetMs);
        }
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms, zone);
        learn(ms, at, zone);
        return at.date().toJulianDay();
    }

private:
    static qint64 floorDay(qint64 localMs) {
        qint64 d = localMs / kDayMs;
        if (localMs % kDayMs < 0) --d;
        return d + kUnixEpochJulianDay;
    }

    void learn(qint64 ms, const QDateTime& at, const QTimeZone& zone) {
        OffsetSpan s;
        s.offsetMs = qint64(zone.offsetFromUtc(at)) * 1000;
        s.afterMs = std::numeric_limits<qint64>::min();
        s.beforeMs = std::numeric_limits<qint64>::max();
        if (zone.hasTransitions()) {
            // The last transition at or before the moment, and the first
            // after it.
            const QTimeZone::OffsetData before = zone.previousTransition(at.addMSecs(1));
            const QTimeZone::OffsetData after = zone.nextTransition(at);
            if (before.atUtc.isValid())
                s.afterMs = before.atUtc.toMSecsSinceEpoch();
            if (after.atUtc.isValid())
                s.beforeMs = after.atUtc.toMSecsSinceEpoch();
        }
        // A span that does not hold the moment it was found for (rules the
        // zone gives in another way) is not kept.
        if (!(ms > s.afterMs && ms < s.beforeMs) || floorDay(ms + s.offsetMs) != at.date().toJulianDay())
            return;
        spans_[next_] = s;
        next_ = (next_ + 1) % spans_.size();
        count_ = std::min(count_ + 1, spans_.size());
    }

    QTimeZone zone_;
    std::array<OffsetSpan, 8> spans_{};
    std::size_t count_ = 0;
    std::size_t next_ = 0;
};

} // namespace

qint64 Calendar::dayNumber(Timestamp t) const {
    const double unix = t.unixSeconds();
    // About a million years either way: far beyond any date the app meets,
    // and safely inside what QDateTime converts.
    constexpr double kLimit = 3.2e13;
    if (!std::isfinite(unix) || std::fabs(unix) > kLimit || !timeZone.isValid()) return 0;
    const qint64 ms = qint64(std::floor(unix * 1000.0));
    thread_local OffsetSpans spans;
    const qint64 julianDay = spans.julianDay(ms, timeZone);
    // The date alone decides the number, so daylight-saving changes and the
    // zone's offset cannot move it.
    static const qint64 firstDay = QDate(1, 1, 1).toJulianDay();
    if (julianDay < firstDay) return 0;
    return julianDay - firstDay + 1;
}

} // namespace brx

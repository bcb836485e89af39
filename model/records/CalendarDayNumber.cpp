#include "model/records/CalendarDayNumber.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace brx {

qint64 Calendar::dayNumber(Timestamp t) const {
    const double unix = t.unixSeconds();
    // About a million years either way: far beyond any date the app meets,
    // and safely inside what QDateTime converts.
    constexpr double kLimit = 3.2e13;
    if (!std::isfinite(unix) || std::fabs(unix) > kLimit || !timeZone.isValid()) return 0;
    const qint64 ms = qint64(std::floor(unix * 1000.0));
    const QDate day = QDateTime::fromMSecsSinceEpoch(ms, timeZone).date();
    if (!day.isValid() || day.year() < 1) return 0;
    // The date alone decides the number, so daylight-saving changes and the
    // zone's offset cannot move it.
    static const qint64 firstDay = QDate(1, 1, 1).toJulianDay();
    return day.toJulianDay() - firstDay + 1;
}

} // namespace brx

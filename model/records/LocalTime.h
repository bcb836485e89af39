#pragma once

// Local wall-clock times in a time zone, with one rule for the days when the
// clocks change: a wall time that the change skips is taken at the next time
// that exists (the moment the clocks jumped), and a wall time that happens
// twice is taken at its first occurrence.

#include "foundation/Timestamp.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>
#include <optional>

namespace brx {

// The local date of the moment in `zone`; invalid when the moment is not
// finite or far out of range, or the zone is invalid.
QDate localDate(Timestamp t, const QTimeZone& zone);

// The moment at which the clocks of `zone` show `time` on `day`: in a gap
// the first moment after it, in an overlap the earlier of the two. None when
// the day, the time or the zone is invalid.
std::optional<Timestamp> localMoment(QDate day, QTime time, const QTimeZone& zone);

// The moment at which the clocks of `zone` show `time` on the local day after
// that of `t` (by the rule above); `t` itself when that cannot be formed.
Timestamp nextDayAt(Timestamp t, QTime time, const QTimeZone& zone);

} // namespace brx

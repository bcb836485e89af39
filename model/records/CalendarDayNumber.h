#pragma once

// Day numbers: which calendar day a moment falls on, as one integer that is
// the same for every moment of one local day and changes at local midnight.

#include "foundation/SystemZone.h"
#include "foundation/Timestamp.h"

#include <QTimeZone>

namespace brx {

// The Gregorian calendar in a time zone.
struct Calendar {
    QTimeZone timeZone = systemZone();

    // The user's calendar: Gregorian in the system's time zone.
    static Calendar current() { return Calendar{}; }

    // The ordinal of the moment's local day in the common era: 0001-01-01 is
    // day 1. 0 when the day cannot be formed (a moment that is not finite or
    // is out of range, or a day before the common era).
    qint64 dayNumber(Timestamp t) const;
};

} // namespace brx

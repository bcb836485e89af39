#pragma once

// Picking the few open times a reply offers: at most one a day, each
// starting on a whole or half hour.

#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"

#include <vector>

namespace brx::triage {

// The date moved up to the next whole or half hour of `calendar`'s clock;
// unchanged when it is on one (fractions of a second neither counted nor
// removed).
Timestamp roundedUpToHalfHour(Timestamp date, const Calendar& calendar);

// From the free intervals, in order, at most `limit` slots, one a calendar
// day: each starts at its interval's start rounded up to the half hour and
// lasts `lengthSeconds`, or until the interval ends when that comes first;
// a slot shorter than half an hour is dropped and leaves its day open.
std::vector<DateInterval> oneSlotPerDay(const std::vector<DateInterval>& free, int limit, const Calendar& calendar,
                                        double lengthSeconds);

} // namespace brx::triage

#pragma once

// The other readings of a calendar event besides meetings: time the system
// holds itself (known by its private marker), time the user blocked with an
// event that is neither a meeting nor the system's own, and the plain busy
// stretch any event keeps the user from, all-day events included.

#include "google/CalendarEvent.h"
#include "foundation/Timestamp.h"
#include "model/records/BusyBlock.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/HeldTime.h"

#include <optional>
#include <vector>

namespace brx {

// A timed, not cancelled event with a hold or event marker and an end after
// its start; "Held" when it has no title. A hold marker wins over an event
// marker.
std::optional<HeldTime> heldTimeFrom(const CalendarEvent& event);
// A timed event that is not cancelled, free, declined, held or a meeting,
// with an end after its start; "Busy" when it has no title.
std::optional<BusyBlock> busyBlockFrom(const CalendarEvent& event);

// The stretch the event keeps the user busy: from start to end of a timed
// event, or the whole days of an all-day one (its end date exclusive) in
// `calendar`'s zone; none for cancelled, free or declined events and for
// empty stretches.
std::optional<DateInterval> busyInterval(const CalendarEvent& event, const Calendar& calendar);
// The busy stretches of the events, in their order.
std::vector<DateInterval> busyIntervals(const std::vector<CalendarEvent>& events, const Calendar& calendar);

// The start of the local day of `t` in `calendar`, `days` days later; none
// when the day cannot be formed.
std::optional<Timestamp> startOfDayAfter(Timestamp t, qint64 days, const Calendar& calendar);

} // namespace brx

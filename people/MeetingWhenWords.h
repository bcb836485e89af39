#pragma once

// When a meeting starts, in words for a menu line.

#include "model/records/CalendarDayNumber.h"
#include "foundation/Timestamp.h"

#include <QString>

namespace brx {

// "today at " + the short time on the day of `now`, "tomorrow at " + the
// short time on the next day, else the full weekday name + " at " + the
// short time; in the calendar's zone and the user's locale.
QString meetingWhenWords(Timestamp date, Timestamp now, const Calendar& calendar);

} // namespace brx

#pragma once

// When a meeting starts, in words: for a menu line, and for the day label of
// a meeting on a person's pages.

#include "model/records/CalendarDayNumber.h"
#include "foundation/Timestamp.h"

#include <QString>

namespace brx {

// "today at " + the short time on the day of `now`, "tomorrow at " + the
// short time on the next day, else the full weekday name + " at " + the
// short time; in the calendar's zone and the user's locale.
QString meetingWhenWords(Timestamp date, Timestamp now, const Calendar& calendar);

// "Today " + the short time on the day of `now`, "Tomorrow " + the short
// time on the next day, else the abbreviated weekday name, a space and the
// short time; in the calendar's zone and the user's locale.
QString meetingWhen(Timestamp start, Timestamp now, const Calendar& calendar);

} // namespace brx

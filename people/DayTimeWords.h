#pragma once

// A day and time in words: for a menu line, a reminder, the person block of
// a card and the day label of a meeting on a person's pages.

#include "model/records/CalendarDayNumber.h"
#include "foundation/Timestamp.h"

#include <QString>

namespace brx {

// "today at " + the short time on the day of `now`, "tomorrow at " + the
// short time on the next day, else the full weekday name + " at " + the
// short time; in the calendar's zone and the user's locale.
QString dayTimeWords(Timestamp date, Timestamp now, const Calendar& calendar);

// "Today " + the short time on the day of `now`, "Tomorrow " + the short
// time on the next day, else the abbreviated weekday name, a space and the
// short time; in the calendar's zone and the user's locale.
QString meetingWhen(Timestamp start, Timestamp now, const Calendar& calendar);

} // namespace brx

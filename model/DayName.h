#pragma once

// A day as the day book and the chats name it.

#include "foundation/Timestamp.h"

#include <QString>

namespace brx {

struct Calendar;

// "Today", "Yesterday", the weekday within the week before, else the short
// weekday and date, in the calendar's time zone and the user's locale.
QString dayName(Timestamp day, Timestamp now, const Calendar& calendar);

} // namespace brx

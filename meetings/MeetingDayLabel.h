#pragma once

// The name of a day in the headers of the meetings lists.

#include "foundation/Timestamp.h"

#include <QString>

namespace brx::meetings {

// "Today", "Yesterday", the full weekday for two to six days back, else the
// short month and day without a year ("Mar 5") — tomorrow and later days
// too. Days are local days of the user's calendar; names follow the user's
// locale.
QString meetingDayLabel(Timestamp date, Timestamp now);

} // namespace brx::meetings

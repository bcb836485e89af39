#pragma once

// The short words for the start of a time slot, as buttons and notices show
// it: "Tue, Mar 3, 3:00 PM".

#include "foundation/Timestamp.h"

#include <QString>

namespace brx {

// The slot's start in the local time zone: abbreviated weekday, abbreviated
// month, day, and the hour with its minutes and an AM/PM marker.
QString slotStartText(const DateInterval& slot);

} // namespace brx

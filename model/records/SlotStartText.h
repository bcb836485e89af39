#pragma once

// The short words for the start of a time slot, as buttons and notices show
// it: "Tue, Mar 3, 3:00 PM" in US English, "Tue, 3 Mar, 15:00" in British
// English.

#include "foundation/Timestamp.h"

#include <QString>

namespace brx {

// The slot's start in the local time zone and the user's locale: abbreviated
// weekday, abbreviated month, day, and the hour with its minutes (and the
// abbreviated AM/PM marker where the locale's clock has one); empty for a
// start that is not a real date.
QString slotStartText(const DateInterval& slot);

} // namespace brx

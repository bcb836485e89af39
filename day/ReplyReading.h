#pragma once

// Reading an answer to offered meeting times: which offered time it accepts,
// and whether it names another time zone. The text must be lower-cased, with
// typographic apostrophes made straight.

#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx::day {

// The offered time the reply accepts, if exactly one.
std::optional<DateInterval> pickedOfferedSlot(const QString& text, const std::vector<DateInterval>& offered,
                                              const Calendar& calendar);
// Whether the text names a time zone whose offset at `at` differs from the
// calendar's.
bool mentionsOtherTimeZone(const QString& text, Timestamp at, const Calendar& calendar);

} // namespace brx::day

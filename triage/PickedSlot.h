#pragma once

// The time a sent reply settled on.

#include "foundation/Timestamp.h"

#include <functional>
#include <optional>

namespace brx {

class AppModel;
struct Loop;

namespace day {

// The time the card offers for booking: none once it is booked or without a
// counterpart address or mail; else the offered time the other person's
// answer accepts (when it names no other time zone and is still ahead), else
// their own proposal at which the user is free, when still ahead.
std::optional<DateInterval> pickedSlot(const AppModel& model, const Loop& reply);
using PickedSlotReader = std::function<std::optional<DateInterval>(const AppModel&, const Loop&)>;
// Replaces the reader (for tests); an empty one restores the default.
void setPickedSlotReader(PickedSlotReader reader);

} // namespace day
} // namespace brx

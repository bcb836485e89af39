#pragma once

// The time a sent reply settled on.

#include "foundation/Timestamp.h"

#include <functional>
#include <optional>

namespace brx {

class AppModel;
struct Loop;

namespace day {

// The time slot the message of the sent reply `reply` settled on, if any.
// Still missing: reading the slot from the reply's message (the picking of
// a time from a reply, with the booking); until it exists no reply gives a
// slot, so no promise offers to send an invite. Tests set a reader.
std::optional<DateInterval> pickedSlot(const AppModel& model, const Loop& reply);
using PickedSlotReader = std::function<std::optional<DateInterval>(const AppModel&, const Loop&)>;
// Replaces the reader (tests); an empty one restores the default.
void setPickedSlotReader(PickedSlotReader reader);

} // namespace day
} // namespace brx

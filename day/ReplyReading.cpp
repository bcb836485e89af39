#include "day/ReplyReading.h"

namespace brx {

// Still missing: reading which offered time a reply accepts; until it exists
// no reply picks a time, so only the other person's own proposal is offered
// for booking.
std::optional<DateInterval> day::pickedOfferedSlot(const QString&, const std::vector<DateInterval>&,
                                                   const Calendar&) {
    return std::nullopt;
}

// Still missing: the time-zone names of a reply; until they are read no text
// counts as naming another zone.
bool day::mentionsOtherTimeZone(const QString&, Timestamp, const Calendar&) { return false; }

} // namespace brx

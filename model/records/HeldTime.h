#pragma once

// Time held on the calendar for work: a hold the system placed for a card,
// or an event of the user's that stands for such time.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

// `heldFor`: the id of the card the time is held for; `isEvent`: the entry is
// an ordinary calendar event rather than a hold the system placed. `start`
// and `end` make one of the busy stretches of the day.
//
// Still missing: reading holds from the calendars and placing them come with
// the calendar client.
struct HeldTime {
#define BRX_HELDTIME_FIELDS(F)                                                                               \
    F(QString, id)                                                                                           \
    F(QString, title) F(Timestamp, start) F(Timestamp, end) F(QString, heldFor) F(bool, isEvent)
    BRX_FIELDS(BRX_HELDTIME_FIELDS)
};
BRX_RECORD(HeldTime)

} // namespace brx

#pragma once

// Time held on the calendar for work: a hold the system placed for a card,
// or an event of the user's that stands for such time.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

// `id`: the calendar event's id; `heldFor`: what the time is held for (the
// card id or plan key under the event's private marker); `isEvent`: the
// entry is an event the system added for a plan or a booking rather than a
// hold. `start` and `end` make one of the busy stretches of the day. Read
// from the calendar by google/EventTimes.h; kept in memory only.
struct HeldTime {
#define BRX_HELDTIME_FIELDS(F)                                                                               \
    F(QString, id)                                                                                           \
    F(QString, title) F(Timestamp, start) F(Timestamp, end) F(QString, heldFor) F(bool, isEvent)
    BRX_FIELDS(BRX_HELDTIME_FIELDS)
};
BRX_RECORD(HeldTime)

} // namespace brx

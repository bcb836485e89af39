#pragma once

// A busy stretch on the calendar that is not a meeting.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

// `id`: the calendar event's id. Read from the calendar by google/EventTimes.h;
// kept in memory only.
struct BusyBlock {
#define BRX_BUSYBLOCK_FIELDS(F) F(QString, id) F(QString, title) F(Timestamp, start) F(Timestamp, end)
    BRX_FIELDS(BRX_BUSYBLOCK_FIELDS)
};
BRX_RECORD(BusyBlock)

} // namespace brx

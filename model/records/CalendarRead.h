#pragma once

// One account's latest calendar read: the meetings found and the stretch of
// time the read covered.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"

#include <optional>
#include <vector>

namespace brx {

// `meetings`: those of the stretch in the calendar's (start) order;
// `from`/`until`: the stretch asked for, a day before `readAt` to the start
// of the day 8 days on; `readAt`: the moment the read was started;
// `complete`: the listing ended within its page limit; `lastStart`: the
// latest timed start among every event listed, meetings or not, absent when
// none had one. When `complete` is false only the events up to `lastStart`
// are known to be listed. Kept in memory only; a failed read makes none.
struct CalendarRead {
    using Meetings = std::vector<Meeting>;
#define BRX_CALENDARREAD_FIELDS(F)                                                                           \
    F(CalendarRead::Meetings, meetings)                                                                      \
    F(Timestamp, from)                                                                                       \
    F(Timestamp, until)                                                                                      \
    F(Timestamp, readAt)                                                                                     \
    F(bool, complete)                                                                                        \
    F(std::optional<Timestamp>, lastStart)
    BRX_FIELDS(BRX_CALENDARREAD_FIELDS)
};
BRX_RECORD(CalendarRead)

} // namespace brx

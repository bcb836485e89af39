#pragma once

// One account's latest calendar read: the meetings found and the stretch of
// time the read covered.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"

#include <optional>
#include <vector>

namespace brx {

// `from`/`until`: the stretch asked for; `readAt`: when the read finished;
// `complete`: every page of the answer was read; `lastStart`: the start of
// the last meeting read, absent when none was.
//
// Still missing: the calendar client that makes these reads.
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

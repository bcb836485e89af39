#pragma once

// When one meeting's notes were last read for promises, kept per meeting.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

// `found`: something was found, or the meeting needs no further reading.
// `meetingEnd`: the meeting's end when the record was written (for pruning).
struct PromiseCheck {
#define BRX_PROMISECHECK_FIELDS(F) F(Timestamp, checkedAt) F(bool, found) F(Timestamp, meetingEnd)
    BRX_FIELDS(BRX_PROMISECHECK_FIELDS)
};
BRX_RECORD(PromiseCheck)

} // namespace brx

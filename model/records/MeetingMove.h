#pragma once

// A meeting that moved: its old start and when the move was noticed.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

struct MeetingMove {
#define BRX_MEETINGMOVE_FIELDS(F) F(Timestamp, from) F(Timestamp, noticed)
    BRX_FIELDS(BRX_MEETINGMOVE_FIELDS)
};
BRX_RECORD(MeetingMove)

} // namespace brx

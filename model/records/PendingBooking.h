#pragma once

// A booking waiting to be placed for a card: an invitation to send or a
// meeting to move, held back for its undo time.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"

#include <optional>

namespace brx {

// `at`: when the booking is carried out (the end of its undo time); `slot`:
// the time booked; `moving`: the meeting being moved, when the booking is a
// move; `afterSend`: queued with the sending of the card's reply, its undo in
// the toast (otherwise the card's proposed-time row shows the countdown).
struct PendingBooking {
#define BRX_PENDINGBOOKING_FIELDS(F)                                                                         \
    F(Timestamp, at) F(DateInterval, slot) F(std::optional<Meeting>, moving) F(bool, afterSend)
    BRX_FIELDS(BRX_PENDINGBOOKING_FIELDS)
};
BRX_RECORD(PendingBooking)

} // namespace brx

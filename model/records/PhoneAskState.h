#pragma once

// An agent's question offered to the user's phone.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

// `expiresAt`: after it the phone no longer offers the question; `relayed`:
// the question reached the phone.
//
// Still missing: the phone answers (offering a question, taking its answer,
// telling the phone it is settled) create and read these.
struct PhoneAskState {
#define BRX_PHONEASKSTATE_FIELDS(F) F(Timestamp, expiresAt) F(bool, relayed)
    BRX_FIELDS(BRX_PHONEASKSTATE_FIELDS)
};
BRX_RECORD(PhoneAskState)

} // namespace brx

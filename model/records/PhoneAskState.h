#pragma once

// An agent's question offered to the user's phone.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

// `expiresAt`: after it the ask is forgotten here; `relayed`: the service
// accepted it (agents/PhoneAsks.h). Kept in memory only.
struct PhoneAskState {
#define BRX_PHONEASKSTATE_FIELDS(F) F(Timestamp, expiresAt) F(bool, relayed)
    BRX_FIELDS(BRX_PHONEASKSTATE_FIELDS)
};
BRX_RECORD(PhoneAskState)

} // namespace brx

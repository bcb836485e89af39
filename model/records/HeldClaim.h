#pragma once

// A claim this computer holds at the service on one card, so that no other device
// sends the same reply. `since` is an instant of the continuous clock (seconds,
// counting through sleep), read just before the claim was asked for; the claim
// lasts `seconds` from then. `account` is the service account it was made
// under.
//
// Claims are asked for, kept and relied on until shortly before they run
// out by the sending through the service (sending/ServerSend.h).

#include "foundation/Codec.h"
#include "model/records/ClaimName.h"

#include <optional>

namespace brx {

struct HeldClaim {
#define BRX_HELDCLAIM_FIELDS(F)                                                                          \
    F(std::optional<ClaimName>, name)                                                                    \
    F(double, since)                                                                                     \
    F(double, seconds)                                                                                   \
    F(std::optional<QString>, account)
    BRX_FIELDS(BRX_HELDCLAIM_FIELDS)
};
BRX_RECORD(HeldClaim)

} // namespace brx

#pragma once

// A sign-in handed over from the service's web page by a link, waiting for
// the user to accept it.

#include "foundation/Codec.h"
#include "service/BrenvixSession.h"

namespace brx {

// `session`: the session the one-time code was redeemed for, not yet stored
// anywhere; `connections`: the connections it brings along.
//
// Still missing: the hand-over sign-in fills it and applies or drops it on
// the user's answer.
struct PendingHandoff {
#define BRX_PENDINGHANDOFF_FIELDS(F) F(BrenvixSession, session) F(TextList, connections)
    BRX_FIELDS(BRX_PENDINGHANDOFF_FIELDS)
};
BRX_RECORD(PendingHandoff)

} // namespace brx

#pragma once

// A sign-in handed over from the service's web page by a link, waiting for
// the user's answer (service/PendingHandoff.h redeems the link and takes the
// session over).

#include "foundation/Codec.h"
#include "model/records/BrenvixSession.h"

namespace brx {

// `session`: the session the one-time code was redeemed for, not yet stored
// anywhere; `connections`: display names of the kinds of connection this computer
// holds that will be kept in the account too (each once, in the order first
// met; empty when they were not collected). Lives only in memory.
struct PendingHandoff {
#define BRX_PENDINGHANDOFF_FIELDS(F) F(BrenvixSession, session) F(TextList, connections)
    BRX_FIELDS(BRX_PENDINGHANDOFF_FIELDS)

    // The question put to the user: "Sign in to Brenvix as <email>?", or
    // "Sign in to Brenvix with this link?" without an address.
    QString promptTitle() const;
    // The warning under it: sign in only with a link from the user's own
    // download from the service's web site; with connections, that this
    // computer's sign-ins of them are kept in that account too.
    QString promptMessage() const;
};
BRX_RECORD(PendingHandoff)

// The service's web site: the host of its address without the "api." of
// the programming interface.
QString brenvixWebsiteHost();

} // namespace brx

#pragma once

// A sign-in handed over from the service's web page by a link, waiting for
// the user to accept it.

#include "foundation/Codec.h"
#include "service/BrenvixSession.h"

namespace brx {

class AppModel;

// `session`: the session the one-time code was redeemed for, not yet stored
// anywhere; `connections`: the connections it brings along.
//
// Still missing: the hand-over sign-in fills it and applies or drops it on
// the user's answer.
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

namespace service {

// The user's answer to the hand-over prompt: nothing when `handoff` is no
// longer the pending one (a newer link replaced it); else the pending
// hand-over is cleared at once, which closes the prompt.
//
// Still missing: signing in with the handed-over session on acceptance and
// revoking it otherwise; until then the session is dropped unused.
void answerHandoff(AppModel& model, const PendingHandoff& handoff, bool accepted);

} // namespace service

} // namespace brx

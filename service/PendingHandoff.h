#pragma once

// A sign-in handed over from the service's web page by a link
// ("brenvix://signin?code=…"): the code is redeemed for a session, and the
// session is taken over once the user confirms (at once when it belongs to
// the account this Mac is already signed in to). Every session obtained
// here and not taken over is given back to the service at once. The link's
// code is a credential: it is never logged, shown or stored.

#include "foundation/Codec.h"
#include "service/BrenvixSession.h"

#include <QCoro/QCoroTask>
#include <QUrl>
#include <optional>

namespace brx {

class AppModel;

// `session`: the session the one-time code was redeemed for, not yet stored
// anywhere; `connections`: display names of the kinds of connection this Mac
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

namespace service {

// The code of a sign-in link: scheme "brenvix", host "signin", and the
// first query item "code" holding exactly 43 characters of the URL-safe
// base-64 alphabet; none for any other URL.
std::optional<QString> signInLinkCode(const QUrl& url);

// Redeems a sign-in link's code. Signed in to the same account: the new
// session is taken over at once (and the one held before is revoked).
// Signed in to another account: the new session is revoked and the user is
// told to sign out first. Signed out: the hand-over waits for the user's
// answer (a newer link replaces an older one, whose session is revoked); a
// session that names no address is refused and revoked.
QCoro::Task<void> receiveSignInLink(AppModel& model, QString code);

// The account this Mac is signed in to: none without a session token; the
// renewal record's account, else the loaded account's id, else "" (a session
// of an unknown account, which counts as another account).
std::optional<QString> signedInAccountID(const AppModel& model);

// The user's answer to the hand-over prompt: nothing when `handoff` is no
// longer the pending one (a newer link replaced it); else the pending
// hand-over is cleared at once, which closes the prompt. "Sign In" while
// this Mac holds no session takes the session over; anything else revokes
// it.
void answerHandoff(AppModel& model, const PendingHandoff& handoff, bool signIn);

// Takes the session over unless a newer sign-in started since `attempt`
// (then it is revoked), and reads the account. A session the keychain does
// not take is revoked too, and the one held before stays current.
QCoro::Task<void> adoptLinkSession(AppModel& model, BrenvixSession session, qint64 attempt);

// The names shown for connection providers ("google" → "Google", "slack",
// "github", "linear", "cursor"), each once, unknown keys left out.
TextList connectionDisplayNames(const TextList& providers);

} // namespace service

} // namespace brx

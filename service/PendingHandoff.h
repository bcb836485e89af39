#pragma once

// A sign-in handed over from the service's web page by a link
// ("brenvix://signin?code=…"): the code is redeemed for a session, and the
// session is taken over once the user confirms (at once when it belongs to
// the account this computer is already signed in to). Every session obtained
// here and not taken over is given back to the service at once. The link's
// code is a credential: it is never logged, shown or stored.

#include "foundation/Codec.h"
#include "model/records/BrenvixSession.h"
#include "model/records/PendingHandoff.h"

#include <QCoro/QCoroTask>
#include <QUrl>
#include <optional>

namespace brx {

class AppModel;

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

// The account this computer is signed in to: none without a session token; the
// renewal record's account, else the loaded account's id, else "" (a session
// of an unknown account, which counts as another account).
std::optional<QString> signedInAccountID(const AppModel& model);

// The user's answer to the hand-over prompt: nothing when `handoff` is no
// longer the pending one (a newer link replaced it); else the pending
// hand-over is cleared at once, which closes the prompt. "Sign In" while
// this computer holds no session takes the session over; anything else revokes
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

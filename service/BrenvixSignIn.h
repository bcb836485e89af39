#pragma once

// Signing in to the system's own service with a Google account of the user:
// silently with the ID token of a Google account connected here, or through
// Google's page in the browser; the account read after it; and signing out
// on this computer. Every sign-in and sign-out takes a new attempt number
// (`brenvixSignInAttempt`): a sign-in that finishes after a newer one began
// keeps nothing, shows nothing, and has the service end the session it got.

#include "foundation/APIError.h"
#include "foundation/TaskHandle.h"
#include "model/SourcesTypes.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// The service's own Google sign-in client, from the build's information keys
// "BrenvixGoogleClientID" and "BrenvixGoogleClientSecret"; none when either
// is missing or blank.
std::optional<GoogleOAuthClient> builtInGoogleClient();

// Signs in with the connected Google account of `email` (letter case aside):
// silently when it was connected with the service's own client, else in the
// browser with `email` suggested.
QCoro::Task<void> signInToBrenvix(AppModel& model, QString email);

// Signs in through Google's page in the browser with the service's own
// client, asking Google for an ID token alone; `loginHint` is the suggested
// address. The outcome shows as a recorded problem (source `ai`) or a
// stored session.
QCoro::Task<void> signInToBrenvixInBrowser(AppModel& model, std::optional<QString> loginHint);

// Turns a Google ID token into a stored session, while `attempt` is still
// the newest: the service's session (or, on a service whose sessions are not
// set up, its bare token), then the account read. A session got for an
// attempt that was overtaken is ended at the service at once.
QCoro::Task<void> finishBrenvixSignIn(AppModel& model, QString idToken, qint64 attempt);

// Reads the account of the stored session and keeps it: true when read and
// kept; false when the service refused the session still stored; none when
// it cannot tell (no session, no answer, or the session changed meanwhile).
QCoro::Task<std::optional<bool>> refreshBrenvixAccount(AppModel& model);

// The stored session is the one of `token`, or a later one of the same
// account (`accountID`).
bool isCurrentBrenvixSession(const AppModel& model, const QString& token,
                             const std::optional<QString>& accountID);

// Signs out on this computer: the stored session and the account go at once,
// and every sign-in under way ends quietly. Gives the work that tells the
// service (none when no session was stored); its failures are dropped.
std::optional<TaskHandle> signOutOfBrenvix(AppModel& model);

// The service's answer that a feature is not set up on it: a 503 of
// "Brenvix" whose body holds "not_set_up".
bool isServerNotSetUp(const RequestError& error);

} // namespace brx::service

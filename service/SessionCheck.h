#pragma once

// The session check, and signing in again when the service refused the
// session: the refused session ends on this computer at once, and a Google
// account connected here that signs in to the account signs in again without
// asking; only when none can is the user told that they were signed out.

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// One check at a time (`renewingBrenvix`): renews the session, signs in again
// when it lapsed, reads the account, and signs in again when the service
// refused the session while it was read. Nothing without a stored session.
QCoro::Task<void> checkBrenvixSession(AppModel& model);

// Ends the refused session on this computer and signs in again with the
// first connected Google account whose address the account knows and which
// gives an ID token; else records "You were signed out of Brenvix. Sign in
// again in Settings → Accounts." when this computer had been signed in.
QCoro::Task<void> signInAgainAfterLapse(AppModel& model);

} // namespace brx::service

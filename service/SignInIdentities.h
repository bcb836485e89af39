#pragma once

// The Google accounts that sign in to the service account (its sign-in
// identities): which of this computer's may be added, adding one, removing one,
// each ending with one sentence in `brenvixSignInNote`; and signing out the
// account's other computers.

#include "foundation/Codec.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
struct BrenvixAccount;
} // namespace brx

namespace brx::service {

// The lower-cased addresses of this computer's Google accounts, in their order,
// without those that already sign in to the account (letter case aside).
TextList addableSignInIdentities(const AppModel& model);

// Lets the Google account `address` sign in to the account too.
QCoro::Task<void> addSignInIdentity(AppModel& model, QString address);

// Stops `address` signing in to the account; never the last identity.
QCoro::Task<void> removeSignInIdentity(AppModel& model, QString address);

// Ends every session of the account but this computer's, then reads the account
// again. When the service did not take it, the user is told and the sync
// cycle tries again until it does; when its answer never came, the account
// read again tells whether it did.
QCoro::Task<void> signOutOtherMacs(AppModel& model);

// Whether the account lists another computer still signed in (this computer's
// aside).
bool othersSignedIn(const BrenvixAccount& account);

} // namespace brx::service

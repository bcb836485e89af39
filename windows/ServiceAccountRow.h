#pragma once

// The row of the user's account at the system's own service, first on the
// accounts page: its state and the controls at its end.

#include "foundation/Codec.h"
#include "windows/AccountRow.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// The row's state, first match wins: a stored session whose account cannot
// be read waits; without an account the row is off; signed in it works, with
// what the service's AI does here.
ConnectionState serviceAccountState(const AppModel& model);

// What the row offers at its end.
struct ServiceAccountControls {
    enum class Kind {
        none,
        // "Sign out", with `help`.
        signOut,
        // No sign-in client in this build: `caption` instead of a button.
        missingConfiguration,
        // "Sign in with Google".
        signInWithGoogle,
        // The "Sign in" menu: `heading`, one entry per connected address,
        // then `anotherAccount`.
        signInMenu,
    };
    Kind kind = Kind::none;
    QString title;
    QString help;
    QString caption;
    QString heading;
    TextList addresses;
    QString anotherAccount;
};
ServiceAccountControls serviceAccountControls(const AppModel& model);

// The host name of the service's web site, which the row's texts name.
QString serviceHostName(const AppModel& model);

} // namespace brx::windows

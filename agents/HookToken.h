#pragma once

#include <QString>
#include <QStringView>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// Reads the hooks' token from the keychain item "hook_token", or makes a
// new one and stores it there (agents/HookToken.cpp). A keyring that cannot
// be read keeps the stored token: this run gets a token of its own, kept in
// memory only, and the hook status asks to set the hooks up again once the
// keyring is unlocked. A new token is stored off the main thread once the
// start is over; the hooks are served with it meanwhile.
void loadHookToken(AppModel& model);

// A new token: a random UUID's text, from the system's secure random source.
QString newHookToken();

// Whether `given` is the token `expected`, in a time that does not tell how
// much of it matched. An empty token matches nothing.
bool hookTokenMatches(QStringView expected, QStringView given);

// True when this run's token is its own because the keyring could not be
// read at start, or did not take the new token.
bool hookTokenIsForThisRunOnly(const AppModel& model);

// The hook status while the token is this run's only.
QString hookStatusForThisRunOnly();

} // namespace brx::agents

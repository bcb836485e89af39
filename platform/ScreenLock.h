#pragma once

// Whether the user's screen is locked, from the login manager.

#include <optional>

namespace brx {

// logind's LockedHint for this process's session (system bus,
// org.freedesktop.login1, session "auto"); absent when the login manager
// cannot be asked or has no session for us.
std::optional<bool> screenLockedNow();

} // namespace brx

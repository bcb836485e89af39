#pragma once

// Whether the user's screen is locked, or the display sleeps.

#include <optional>

namespace brx {

// logind's LockedHint for this process's session (system bus,
// org.freedesktop.login1, session "auto"); where the login manager cannot be
// asked or has no session for us, whether the desktop's screensaver is
// active (GetActive of org.freedesktop.ScreenSaver, else
// org.gnome.ScreenSaver, on the session bus). None when neither answers.
std::optional<bool> screenLockedNow();
// True when the screen is locked or the display sleeps
// (platform/DisplaySleep.h), false when what can be told says neither; none
// when nothing answers.
std::optional<bool> screenLockedOrAsleep();

} // namespace brx

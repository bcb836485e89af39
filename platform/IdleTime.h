#pragma once

// How long the user has not touched keyboard or mouse.

#include <optional>

namespace brx {

// Seconds since the last input event of the X session, from the X screensaver
// extension (libXss, loaded when first needed). None when there is no X
// display or the extension is unavailable (Wayland, a headless session).
std::optional<double> inputIdleSeconds();
// The same, 0 where it cannot be told: the user counts as present.
double secondsSinceLastInput();

} // namespace brx

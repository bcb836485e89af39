#pragma once

// How long the user has not touched keyboard or mouse.

namespace brx {

// Seconds since the last input event of the X session, from the X screensaver
// extension (libXss, loaded when first needed). 0 when there is no X display
// or the extension is unavailable (Wayland, a headless session).
double secondsSinceLastInput();

} // namespace brx

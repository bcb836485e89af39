#pragma once

// Whether the display sleeps (its power saving is on).

#include <optional>

namespace brx {

// From the X display's power management (DPMS of libXext, loaded when first
// needed): true in standby, suspend or off, false while the display is on or
// its power saving is disabled. None without an X display or the extension
// (Wayland, a headless session).
std::optional<bool> displayAsleepNow();

} // namespace brx

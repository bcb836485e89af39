#pragma once

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// ---- Services of other areas the hot-key actions call
// Closes history, the command palette, people and the person page, the
// shortcuts sheet and the simple settings panel (windows/Overlays.cpp).
void closeAllOverlays(AppModel& model);

} // namespace brx::windows

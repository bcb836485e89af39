#pragma once

// Asking an X11 window manager to focus one of our windows that a global hot
// key brought up while another application was in front. A window manager
// that prevents focus stealing gives the focus to a window that asks with
// the time of the user's action (the key's press); without a time the
// window may show without the keyboard. Elsewhere (Wayland, offscreen) the
// window only asks Qt to activate it.

#include <QWindow>

namespace brx {

// Records `eventTime` (an X server time; 0 for none) as the window's last
// user time, before it is shown, then after showing asks for the focus with
// it.
void setUserTimeBeforeShowing(QWindow& window, unsigned long eventTime);
void activateWithUserTime(QWindow& window, unsigned long eventTime);

} // namespace brx

#pragma once

// Floating panels on an X11 desktop: kept on every desktop (EWMH
// _NET_WM_STATE_STICKY), and handing the keyboard back to the window that
// had it (EWMH _NET_ACTIVE_WINDOW). Elsewhere (Wayland, offscreen) these do
// nothing and the active window is unknown (0).
//
// X11 has no way to keep a window out of screen shares or screenshots.

#include <QWindow>

class QScreen;

namespace brx {

// Marks a shown window to stay on every desktop.
void keepOnEveryDesktop(QWindow& window);
// Whether the window carries that mark (for tests).
bool isOnEveryDesktop(QWindow& window);
// The window manager's active window; 0 when none is known.
unsigned long activeX11Window();
// The screen that holds the middle of the active window (the window the user
// types into, whichever program's); none when no active window is known.
QScreen* screenOfActiveX11Window();
// The screen a floating panel goes to: that one; where it is not known
// (Wayland), the pointer's; else the primary screen (none without screens).
QScreen* screenWithKeyboard();
// Asks the window manager to activate `window` (another program's, too), as
// a pager does when the user picks a window.
void activateX11Window(unsigned long window);
// Keeps a window out of the task bar and the pager (EWMH
// _NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER), or lets it back in. On
// Wayland the compositor decides and this does nothing.
void setSkipsTaskBar(QWindow& window, bool skip);
// Whether the window carries that mark (for tests).
bool skipsTaskBar(QWindow& window);
// True on an X11 desktop that no compositing manager draws (nobody owns
// _NET_WM_CM_S0): a window there cannot be see-through. False elsewhere.
bool lacksCompositor();

} // namespace brx

#pragma once

// Which application is in front: on X11, the window that the window manager
// names in the root window's _NET_ACTIVE_WINDOW (EWMH), told by its WM_CLASS.
// Elsewhere (Wayland without XWayland, no display, a window manager that does
// not name the active window) the frontmost application is unknown.

#include <QString>
#include <optional>

namespace brx {

// The two texts of a window's WM_CLASS.
struct WindowClass {
    QString instance;  // res_name, such as "gnome-terminal-server"
    QString className; // res_class, such as "Gnome-terminal"
    bool operator==(const WindowClass&) const = default;
};

// The class of the frontmost window; none when it is unknown (see above), or
// when that window has no class or went away meanwhile. Main thread only.
std::optional<WindowClass> frontmostWindowClass();

// Whether a window of this class belongs to a terminal, code editor or coding
// agent application, where coding agents run: either text is one of a fixed
// list (exact, case-sensitive), or begins with "jetbrains-".
bool isCodingToolWindow(const WindowClass& window);

// Whether the frontmost window is such a window; false when it is unknown.
bool frontmostIsCodingTool();

} // namespace brx

#pragma once

// Which application is in front: on X11, the window that the window manager
// names in the root window's _NET_ACTIVE_WINDOW (EWMH), told by its WM_CLASS.
// Elsewhere (Wayland without XWayland, no display, a window manager that does
// not name the active window) the frontmost application is unknown.

#include <QObject>
#include <QString>
#include <memory>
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
// agent application, where coding agents run: either text names one in the
// table of applications (platform/KnownApps.h).
bool isCodingToolWindow(const WindowClass& window);

// Whether the frontmost window is such a window; false when it is unknown.
bool frontmostIsCodingTool();

// Whether a window of this class is a terminal's (either text names one in
// the table of applications): there Ctrl+V is the shell's quoted insert, so a
// paste is Ctrl+Shift+V, and a line break would run the line typed so far.
bool isTerminalWindow(const WindowClass& window);

// The process id that the frontmost window's _NET_WM_PID names; none when
// the frontmost window is unknown or carries none. Main thread only.
std::optional<qint64> frontmostPid();

// The id of the application in front, named as FrontAppWatch names it
// (below); none when it is unknown. Main thread only.
std::optional<QString> frontmostAppId();

// Watches which application is in front, over the root window's
// _NET_ACTIVE_WINDOW on a display connection of its own, and the title of
// the active window. An application is
// named by the desktop-file id its window carries (GTK's
// _GTK_APPLICATION_ID, else KDE's _KDE_NET_WM_DESKTOP_FILE without a folder
// or ".desktop"), else by its WM_CLASS: the class, or the instance when the
// class is empty; none when the window carries neither, or there is no
// active window. Main thread only.
class FrontAppWatch : public QObject {
    Q_OBJECT

  public:
    explicit FrontAppWatch(QObject* parent = nullptr);
    ~FrontAppWatch() override;

    // The title of the active window (_NET_WM_NAME, else WM_NAME); none when
    // there is no active window or it has no title. It may hold private
    // words (mail subjects, names): never log it.
    std::optional<QString> frontTitle() const;

    // Starts watching the display named by DISPLAY; false when there is none
    // to watch (no DISPLAY, Wayland without XWayland, the server refused).
    // The application in front at the start is not reported. Watching ends
    // for good when the connection breaks.
    bool start();

  signals:
    // Another application came to the front: its name (see above), or none.
    // A switch between two windows of one application is not reported.
    void frontAppChanged(const std::optional<QString>& appId);
    // The active window's title changed, or another window came to the front.
    void frontTitleChanged();

  private:
    struct Watch;
    void readEvents();

    std::unique_ptr<Watch> watch_;
    std::optional<QString> front_;
    std::optional<unsigned> frontWindow_;
};

} // namespace brx

#pragma once

// Finding, showing and hiding the main window from anywhere in the app.

#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QWindow;

namespace brx {

namespace shell {

// Window identifiers; windows are told apart by their identifier's prefix.
inline const char* const kMainWindow = "main";
inline const char* const kSettingsWindow = "settings";
inline const char* const kWelcomeWindow = "welcome";

} // namespace shell

// The main window (a window whose identifier, its object name, begins with
// "main") when the user can get back to it: shown or minimised. None when
// it is closed or not made.
QWindow* findMainWindow();

// Brings the main window forward (raised, restored when minimised, given the
// focus), or opens it through the kept open-window action when it is not
// open; without one nothing happens.
void showMainWindow();

// Opens the window `id` ("settings", say) through the kept open-window
// action, brought forward when it is open; without one nothing happens.
void openKeptWindow(const QString& id);

// Hides the app's windows when the main window is in front and has the
// focus; shows the main window otherwise.
void toggleMainWindow();

// The tray icon's place on the screen, as the desktop's tray tells it: an
// XEmbed tray on X11 does; a StatusNotifierItem host (KDE Plasma, GNOME's
// AppIndicator extension, Wayland desktops) does not, and then, as without a
// tray or a tray icon, there is none.
std::optional<QRect> trayIconPlace();
// Where trayIconPlace asks: the tray sets its own icon's place; an empty
// function leaves none. Main thread only.
void setTrayIconPlaceSource(std::function<std::optional<QRect>()> source);

// The close animation of `window` into the tray icon, then `then`: a picture
// of the window, in a window of its own above the others that lets clicks
// through, shrinks in 0.45 s to 26 wide, centred on the icon, and fades to
// 20 %; then it goes and `then` runs. The window itself is left as it is.
// Without the icon's place (see trayIconPlace), under reduced motion, or
// when no picture of the window can be made, nothing is drawn and `then`
// runs at once.
void flyIntoMenuBarIcon(QWindow* window, const std::function<void()>& then);

// The process's one action that opens a window by identifier, kept for code
// outside any window; an empty function removes it. Main thread only.
void setKeptOpenWindow(std::function<void(const QString& id)> open);

// Replaces what showMainWindow does (for tests, which count the calls); an
// empty function gives it back its own work. Main thread only.
void setMainWindowShower(std::function<void()> shower);

} // namespace brx

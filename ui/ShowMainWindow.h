#pragma once

// Finding, showing and hiding the main window from anywhere in the app.

#include <QString>
#include <functional>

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

// The close animation of `window` into the tray icon, then `then`.
// Still missing: the tray icon's place on the screen. Without it the
// animation is skipped, as when the icon is hidden, and `then` runs at once.
void flyIntoMenuBarIcon(QWindow* window, const std::function<void()>& then);

// The process's one action that opens a window by identifier, kept for code
// outside any window; an empty function removes it. Main thread only.
void setKeptOpenWindow(std::function<void(const QString& id)> open);

// Replaces what showMainWindow does (tests count the calls); an empty
// function gives it back its own work. Main thread only.
void setMainWindowShower(std::function<void()> shower);

} // namespace brx

#pragma once

// The one-time notice that the desktop shows no tray icon for Brenvix: on a
// desktop without a system tray (stock GNOME) the app's icon cannot be seen,
// so once the window is closed the user needs another way back. Posted once
// per user account, 8 seconds after the start (the start's menu-bar check,
// shell/Tasks.h), once the first run is over and only when a notification
// server answers. A click on it brings the main window forward.

#include "ui/Notifier.h"

#include <QCoro/QCoroTask>
#include <functional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::shell {

// The notice's identifier (also its click's) and the user-defaults key that
// records it was posted.
inline const char* const kIconHiddenID = "icon-hidden";
inline const char* const kIconHiddenToldKey = "iconHiddenTold";

// The notice's title and body: the body names Ctrl+Alt+Space only while that
// shortcut is on and registered.
Notifier::Text iconHiddenText(bool shortcutWorks);

// Posts the notice unless the first run is not over, it was posted before,
// the icon can be seen (`iconHidden` false; the tray's own test unless given)
// or no notification server answers; any of those ends it without a trace.
// Otherwise "iconHiddenTold" is stored first, then the notice goes out.
QCoro::Task<> tellIconHidden(AppModel& model, std::function<bool()> iconHidden = {});

} // namespace brx::shell

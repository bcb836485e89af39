#pragma once

// The names and icons of applications, by the ids the frontmost window gives
// (platform/FrontmostWindow.h): what the dictation history shows for the
// application a dictation went into.

#include <QIcon>
#include <QString>
#include <optional>

namespace brx {

// The display name and the icon of the application with this id (a desktop
// id, or a window class): from its desktop file in the applications folders,
// found by its name ("<id>.desktop", also in lower case) or by its
// StartupWMClass. None for none, and for an application that is not found.
// Every answer, none included, is kept for the life of the process. Main
// thread only.
std::optional<QString> appName(const std::optional<QString>& appId);
std::optional<QIcon> appIcon(const std::optional<QString>& appId);

} // namespace brx

#pragma once

// Whether the user lets this app notify, as far as the desktop keeps such a
// choice: GNOME has a switch per app (Settings → Notifications), read here.
// Other desktops keep none; their notification server shows whatever it is
// sent.

#include <QString>
#include <optional>

namespace brx {

// GNOME's place of the switch for the app whose desktop entry is `appID`
// (without ".desktop"): lower case, every character but letters, digits and
// "-" turned into "-", as GNOME names it.
QString gnomeNotificationsPath(const QString& appID);

// GNOME's switch for the app "brenvix": false when the user turned its
// notifications off; none where GNOME's schema is not installed.
std::optional<bool> gnomeAppNotificationsEnabled(const QString& appID = QStringLiteral("brenvix"));

} // namespace brx

/*
 * Turns an app id into the path of its GNOME settings and reads the "enable" switch there once,
 * through a watch whose change callback does nothing.
 */
#include "platform/NotificationPermission.h"

#include "platform/GSettingsWatch.h"

namespace brx {

QString gnomeNotificationsPath(const QString& appID) {
    QString id = appID.toLower();
    // Lower-casing came first, so capitals survive as letters: "Org.My_App" gives "org-my-app".
    for (QChar& c : id)
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'))
            c = u'-';
    return QStringLiteral("/org/gnome/desktop/notifications/application/") + id + QLatin1Char('/');
}

std::optional<bool> gnomeAppNotificationsEnabled(const QString& appID) {
    if (appID.isEmpty())
        return std::nullopt;
    const QByteArray path = gnomeNotificationsPath(appID).toUtf8();
    const GSettingsWatch settings("org.gnome.desktop.notifications.application", path.constData(), [] {});
    return settings.boolean("enable");
}

} // namespace brx

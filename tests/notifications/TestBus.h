#pragma once

// The session bus of the notification tests (tests/run-with-session-bus.sh)
// and the notification service on it. Run any other way, the tests skip, so
// nothing reaches the user's own desktop.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace brx::test {

inline const QString kNotificationService = QStringLiteral("org.freedesktop.Notifications");
inline const QString kNotificationPath = QStringLiteral("/org/freedesktop/Notifications");

// Whether the program runs on the script's bus.
inline bool onTestBus() {
    const QByteArray bus = qgetenv("BRENVIX_SESSION_BUS_TEST");
    return !bus.isEmpty() && bus == qgetenv("DBUS_SESSION_BUS_ADDRESS");
}

// Whether a real daemon serves that bus (--notification-daemon).
inline bool withRealDaemon() {
    return onTestBus() && !qEnvironmentVariableIsEmpty("BRENVIX_NOTIFICATION_DAEMON");
}

// Whether a system tray runs beside the daemon (--tray-host).
inline bool withTrayHost() { return !qEnvironmentVariableIsEmpty("BRENVIX_TRAY_HOST_TEST"); }

} // namespace brx::test

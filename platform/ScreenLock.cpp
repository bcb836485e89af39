/*
 * Asks D-Bus services in turn whether the session is locked, and combines the answer with the
 * display's sleep state. A bus that is not connected, an error reply, a timeout or a reply of
 * another type becomes none, and none is what sends the question on to the next source. No answer
 * is kept between calls, and the caller is blocked while each service is asked.
 */
#include "platform/ScreenLock.h"

#include "platform/DisplaySleep.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

namespace brx {

namespace {

// Called on the main thread: a short wait so a stuck bus cannot hang the app.
constexpr int kBusWaitMs = 500;

// The Boolean of a reply (bare or in a variant); none for anything else.
std::optional<bool> booleanReply(const QDBusMessage& answer) {
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return std::nullopt;
    QVariant value = answer.arguments().constFirst();
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    // Checked before toBool, which would also convert numbers and text: the string "no" would come
    // out as true.
    if (value.metaType().id() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

std::optional<bool> loginManagerLocked() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1/session/auto"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    ask << QStringLiteral("org.freedesktop.login1.Session") << QStringLiteral("LockedHint");
    return booleanReply(bus.call(ask, QDBus::Block, kBusWaitMs));
}

std::optional<bool> screenSaverActive() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    struct Saver {
        const char* service;
        const char* path;
    };
    // An answer of false ends the loop as well, since the test is for presence, not value. With
    // the login manager's call before them, three silent services can cost 3 x 500 ms.
    for (const Saver& saver : {Saver{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"},
                               Saver{"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"}}) {
        const QString service = QString::fromLatin1(saver.service);
        const QDBusMessage ask = QDBusMessage::createMethodCall(service, QString::fromLatin1(saver.path), service,
                                                                QStringLiteral("GetActive"));
        if (std::optional<bool> active = booleanReply(bus.call(ask, QDBus::Block, kBusWaitMs)))
            return active;
    }
    return std::nullopt;
}

} // namespace

std::optional<bool> screenLockedNow() {
    if (std::optional<bool> locked = loginManagerLocked())
        return locked;
    return screenSaverActive();
}

std::optional<bool> screenLockedOrAsleep() {
    const std::optional<bool> locked = screenLockedNow();
    // None does not equal true, so an unknown lock state goes on to the display.
    if (locked == true)
        return true;
    const std::optional<bool> asleep = displayAsleepNow();
    if (asleep)
        return *asleep;
    // Here the display gave no answer and locked is false or none.
    return locked;
}

} // namespace brx

#include "platform/SleepDelay.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLoggingCategory>

namespace brx {

Q_DECLARE_LOGGING_CATEGORY(lcPower)

namespace {

const QString kLogindName = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

SleepDelays& SleepDelays::system() {
    static LogindSleepDelays* delays = new LogindSleepDelays(QDBusConnection::systemBus());
    return *delays;
}

LogindSleepDelays::LogindSleepDelays(const QDBusConnection& bus) : inhibitors_(bus) {
    QDBusConnection connection(bus.name());
    // On a bus only logind's own word counts; a connection straight to a
    // peer (no bus daemon) has no names.
    const QString sender = connection.interface() ? kLogindName : QString();
    if (connection.isConnected())
        connection.connect(sender, kPath, kManager, QStringLiteral("PrepareForSleep"), this,
                           SLOT(preparing(bool)));
}

void LogindSleepDelays::preparing(bool sleeping) {
    Q_EMIT prepareForSleep(sleeping);
}

std::optional<quint32> LogindSleepDelays::take(const QString& reason) {
    // Asked without waiting: the index that takes it runs on the main thread.
    static bool failureLogged = false;
    const auto logFailure = [](const QString& why) {
        if (failureLogged) return;
        failureLogged = true;
        qCWarning(lcPower).noquote() << QStringLiteral("Brenvix: can't delay the machine's sleep: %1").arg(why);
    };
    const std::expected<quint32, QString> taken =
        inhibitors_.take(QStringLiteral("sleep"), reason, QStringLiteral("delay"), logFailure);
    if (taken) return *taken;
    logFailure(taken.error());
    return std::nullopt;
}

void LogindSleepDelays::release(quint32 id) {
    inhibitors_.release(id);
}

} // namespace brx

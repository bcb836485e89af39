#include "platform/SleepDelay.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QLoggingCategory>

#include <fcntl.h>
#include <unistd.h>

namespace brx {

Q_DECLARE_LOGGING_CATEGORY(lcPower)

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
constexpr int kCallTimeoutMs = 2000; // the caller is the main thread

} // namespace

SleepDelays& SleepDelays::system() {
    static LogindSleepDelays* delays = new LogindSleepDelays(QDBusConnection::systemBus());
    return *delays;
}

LogindSleepDelays::LogindSleepDelays(const QDBusConnection& bus) : busName_(bus.name()) {
    QDBusConnection connection(busName_);
    // On a bus only logind's own word counts; a connection straight to a
    // peer (no bus daemon) has no names.
    const QString sender = connection.interface() ? kLogind : QString();
    if (connection.isConnected())
        connection.connect(sender, kPath, kManager, QStringLiteral("PrepareForSleep"), this, SLOT(preparing(bool)));
}

LogindSleepDelays::~LogindSleepDelays() {
    for (const auto& [id, fd] : held_)
        ::close(fd);
}

void LogindSleepDelays::preparing(bool sleeping) { Q_EMIT prepareForSleep(sleeping); }

std::optional<quint32> LogindSleepDelays::take(const QString& reason) {
    static bool failureLogged = false;
    auto fail = [](const QString& why) -> std::optional<quint32> {
        if (!failureLogged) {
            failureLogged = true;
            qCWarning(lcPower).noquote() << QStringLiteral("Brenvix: can't delay the machine's sleep: %1").arg(why);
        }
        return std::nullopt;
    };
    QDBusConnection bus(busName_);
    if (!bus.isConnected()) return fail(QStringLiteral("no system bus"));
    QDBusMessage call = QDBusMessage::createMethodCall(kLogind, kPath, kManager, QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("Brenvix") << reason << QStringLiteral("delay");
    const QDBusReply<QDBusUnixFileDescriptor> reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid()) return fail(reply.error().message());
    const QDBusUnixFileDescriptor descriptor = reply.value();
    if (!descriptor.isValid()) return fail(QStringLiteral("no file descriptor in logind's answer"));
    // The descriptor object closes its own copy; ours lives until released.
    const int fd = ::fcntl(descriptor.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return fail(QStringLiteral("couldn't keep logind's file descriptor"));
    const quint32 id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    held_.emplace(id, fd);
    return id;
}

void LogindSleepDelays::release(quint32 id) {
    const auto it = held_.find(id);
    if (it == held_.end()) return;
    ::close(it->second);
    held_.erase(it);
}

} // namespace brx

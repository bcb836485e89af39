/*
 * Asks logind for inhibitors over D-Bus without waiting, and separately reads sysfs to tell how
 * the machine is powered. LogindPowerAssertions forwards to its LogindInhibitors, whose map from
 * id to descriptor is the state shared with the reply callbacks. An id enters the map before the
 * call goes out, gets its descriptor when the answer arrives, and leaves on release or refusal, so
 * a callback first checks that its id is still there. SysfsPowerSource builds a fresh snapshot on
 * each call, and powerAllowsKeepAwake decides from those values alone.
 */
#include "platform/PowerAssertion.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <fcntl.h>
#include <unistd.h>

namespace brx {

Q_LOGGING_CATEGORY(lcPower, "brenvix.power")

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
constexpr int kCallTimeoutMs = 5000; // then the inhibitor counts as refused

} // namespace

// Only the connection's name is kept; take() looks the connection up by it each time.
LogindInhibitors::LogindInhibitors(const QDBusConnection& bus) : busName_(bus.name()) {}

LogindInhibitors::~LogindInhibitors() {
    // An entry at -1 has nothing to close yet; its callback will find the map gone and do nothing.
    for (const auto& [id, fd] : *held_)
        if (fd >= 0) ::close(fd);
}

namespace {

QDBusMessage inhibitCall(const QString& what, const QString& why, const QString& mode) {
    QDBusMessage call = QDBusMessage::createMethodCall(kLogind, QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"),
                                                       QStringLiteral("Inhibit"));
    call << what << QStringLiteral("Brenvix") << why << mode;
    return call;
}

// Our own copy of the inhibitor's descriptor in logind's answer, which closes
// its copy itself.
std::expected<int, QString> keptDescriptor(const QDBusReply<QDBusUnixFileDescriptor>& reply) {
    // An error reply, a timeout and an answer of another type all end here.
    if (!reply.isValid()) return std::unexpected(reply.error().message());
    const QDBusUnixFileDescriptor descriptor = reply.value();
    if (!descriptor.isValid()) return std::unexpected(QStringLiteral("no file descriptor in logind's answer"));
    // Close-on-exec keeps a program started by the application from inheriting the descriptor,
    // which would hold the inhibitor open after its release here.
    const int fd = ::fcntl(descriptor.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return std::unexpected(QStringLiteral("couldn't keep logind's file descriptor"));
    return fd;
}

} // namespace

std::optional<quint32> LogindInhibitors::newId() {
    // Once the counter has wrapped, low ids may still be held: with 1 and 2 held, the third try
    // gives 3. Sixteen held ids in a row give none.
    for (int tries = 0; tries < 16; ++tries) {
        const quint32 id = nextId_++;
        // After 4294967295 the increment gives 0, which is skipped, so 0 is never an id.
        if (nextId_ == 0) nextId_ = 1;
        if (!held_->contains(id)) return id;
    }
    return std::nullopt;
}

std::expected<quint32, QString> LogindInhibitors::take(const QString& what, const QString& why, const QString& mode,
                                                       std::function<void(const QString&)> refused) {
    QDBusConnection bus(busName_);
    if (!bus.isConnected()) return std::unexpected(QStringLiteral("no system bus"));
    const std::optional<quint32> id = newId();
    if (!id) return std::unexpected(QStringLiteral("too many inhibitors held"));
    // Entered only after the checks that can fail, and before the call, so that holds() is true
    // and release() works while the answer is awaited.
    held_->emplace(*id, -1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(inhibitCall(what, why, mode), kCallTimeoutMs));
    const std::weak_ptr<std::map<quint32, int>> weakHeld = held_;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [weakHeld, id = *id, refused = std::move(refused)](QDBusPendingCallWatcher* answered) {
                         // The watcher has no parent, so it must delete itself; later, because its
                         // own signal is still being delivered.
                         answered->deleteLater();
                         const std::shared_ptr<std::map<quint32, int>> held = weakHeld.lock();
                         // Released (or the inhibitors gone) before the answer:
                         // the answer's descriptor closes with it.
                         if (!held) return;
                         const auto it = held->find(id);
                         // An entry that already has a descriptor is left alone, since overwriting
                         // the number would leak the open one.
                         if (it == held->end() || it->second >= 0) return;
                         const auto fd = keptDescriptor(QDBusReply<QDBusUnixFileDescriptor>(*answered));
                         if (fd) {
                             it->second = *fd;
                             return;
                         }
                         // Erased before the callback runs, so holds() is already false there and
                         // the iterator is not used after code that may change the map.
                         held->erase(it);
                         if (refused) refused(fd.error());
                     });
    return *id;
}

void LogindInhibitors::release(quint32 id) {
    const auto it = held_->find(id);
    if (it == held_->end()) return;
    // While the answer is due there is no descriptor; erasing the entry is what makes the late
    // answer be dropped.
    if (it->second >= 0) ::close(it->second);
    held_->erase(it);
}

bool LogindInhibitors::holds(quint32 id) const {
    return held_->contains(id);
}

LogindPowerAssertions::LogindPowerAssertions() : LogindPowerAssertions(QDBusConnection::systemBus()) {}

LogindPowerAssertions::LogindPowerAssertions(const QDBusConnection& bus) : inhibitors_(bus) {}

LogindPowerAssertions::~LogindPowerAssertions() = default;

bool LogindPowerAssertions::available() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    // Unlike take(), this waits for the bus to answer; an error reply reads as false.
    return bus.interface()->isServiceRegistered(kLogind).value();
}

std::optional<quint32> LogindPowerAssertions::take(const QString& reason) {
    // "idle", not "sleep": a sleep inhibitor would also hold back a suspend
    // that the user asks for.
    static bool failureLogged = false;
    // Serves both the immediate failure below and a refusal that comes after this call has
    // returned; it captures nothing, as the flag is static, so it can outlive the call.
    const auto logFailure = [](const QString& why) {
        if (failureLogged) return;
        failureLogged = true;
        qCWarning(lcPower).noquote() << QStringLiteral("Brenvix: can't keep the machine awake: %1").arg(why);
    };
    const std::expected<quint32, QString> taken =
        inhibitors_.take(QStringLiteral("idle"), reason, QStringLiteral("block"), logFailure);
    if (taken) return *taken;
    logFailure(taken.error());
    return std::nullopt;
}

void LogindPowerAssertions::release(quint32 id) {
    inhibitors_.release(id);
}

bool LogindPowerAssertions::holds(quint32 id) const {
    return inhibitors_.holds(id);
}

PowerAssertions& systemPowerAssertions() {
    static LogindPowerAssertions assertions;
    return assertions;
}

namespace {

// The first line of a sysfs attribute file, trimmed; empty when unreadable.
QByteArray attribute(const QString& folder, const char* name) {
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readLine(4096).trimmed();
}

// Keeps "absent" apart from zero: a missing, empty or non-numeric attribute gives none, while "0"
// gives 0.
std::optional<qint64> number(const QString& folder, const char* name) {
    const QByteArray text = attribute(folder, name);
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

bool isMainsType(const QByteArray& type) {
    // The prefix also takes in variants such as "USB_C" and "USB_PD".
    return type == "Mains" || type.startsWith("USB");
}

} // namespace

SysfsPowerSource::SysfsPowerSource(QString root) : root_(std::move(root)) {}

std::optional<PowerSnapshot> SysfsPowerSource::snapshot() {
    const QDir dir(root_);
    if (!dir.exists()) return std::nullopt;
    PowerSnapshot snapshot;
    // Entries here are symbolic links to the devices' folders.
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QString folder = dir.filePath(name);
        if (attribute(folder, "scope") == "Device") continue;
        const QByteArray type = attribute(folder, "type");
        if (isMainsType(type)) {
            // A supply without a readable "online" counts as offline.
            if (number(folder, "online").value_or(0) == 1) snapshot.onMains = true;
            continue;
        }
        if (type != "Battery") continue;
        BatteryReading reading{name, std::nullopt, std::nullopt};
        // Overwrites both numbers on each try, so a lone energy_now is not mixed with charge_full;
        // it can still leave just one of them set, hence the resets below.
        const auto pair = [&](const char* now, const char* full) {
            reading.current = number(folder, now);
            reading.max = number(folder, full);
            return reading.current && reading.max;
        };
        // The kernel's own percentage is preferred, so the full value is simply 100.
        if (const auto capacity = number(folder, "capacity")) {
            reading.current = capacity;
            reading.max = 100;
        } else if (!pair("energy_now", "energy_full") && !pair("charge_now", "charge_full")) {
            reading.current.reset(); // gives no charge: passed over
            reading.max.reset();
        }
        // A battery without a charge is still listed; powerAllowsKeepAwake skips it.
        snapshot.batteries.push_back(std::move(reading));
    }
    return snapshot;
}

PowerSource& systemPowerSource() {
    static SysfsPowerSource source;
    return source;
}

bool powerAllowsKeepAwake(const std::optional<PowerSnapshot>& snapshot) {
    if (!snapshot) return true;
    if (snapshot->onMains) return true;
    for (const BatteryReading& battery : snapshot->batteries) {
        if (!battery.current || !battery.max || *battery.max <= 0) continue;
        // current * 100 / max, rounded down, is above 19 exactly when
        // current >= max / 5 rounded up; said so, nothing can overflow.
        const qint64 max = *battery.max;
        // For a maximum of 57 the threshold is 11 + 1 = 12: 12 is 21 % and passes, 11 is 19 % and
        // fails. The first usable battery decides alone; later ones are not looked at.
        return *battery.current >= max / 5 + (max % 5 != 0 ? 1 : 0);
    }
    return true;
}

} // namespace brx

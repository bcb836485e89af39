#include "platform/UserDefaults.h"

#include "platform/AfterStart.h"
#include "platform/AtomicFile.h"
#include "platform/SmallFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <unistd.h>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcDefaults, "brenvix.settings")

const QString kDataKey = QStringLiteral("data");
constexpr int kMaxNameTries = 100;
// The settings document and a few small values: a file far larger is not
// ours and is not read, nor written.
constexpr qint64 kMaxFileSize = qint64(16) << 20;

std::mutex& fileLock() {
    static std::mutex m;
    return m;
}

// The values set soon and not yet written, by file, and the writes handed to
// the worker and not yet done. Guarded by fileLock().
struct Soon {
    std::map<QString, QJsonObject> values;
    int writing = 0;
    std::condition_variable done;
};

Soon& soon() {
    static Soon s;
    return s;
}

// The values of the file with those set soon over them.
void addSoonValues(const QString& path, QJsonObject& values) {
    const auto found = soon().values.find(path);
    if (found == soon().values.end())
        return;
    for (auto it = found->second.constBegin(); it != found->second.constEnd(); ++it)
        values.insert(it.key(), it.value());
}

// "<label>-unreadable-<seconds>.json", then "-2", "-3"… when that is taken.
QString unreadableName(const QString& label, qint64 seconds, int attempt) {
    QString name = label + QStringLiteral("-unreadable-") + QString::number(seconds);
    if (attempt > 1) name += QLatin1Char('-') + QString::number(attempt);
    return name + QStringLiteral(".json");
}

// The file's values, read under the lock. `writable` is false when the file
// is there but could not be read or moved aside: it must not be written over.
struct Contents {
    QJsonObject values;
    bool writable = true;
    QString problem;
};

Contents readLocked(const QString& path) {
    Contents c;
    if (path.isEmpty()) {
        c.writable = false;
        c.problem = QStringLiteral("no configuration folder");
        return c;
    }
    const auto bytes = readSmallFile(path, kMaxFileSize);
    if (!bytes && bytes.error().kind == SmallFileFailure::Kind::missing) return c; // nothing stored yet
    if (!bytes && bytes.error().kind == SmallFileFailure::Kind::unreadable) {
        c.writable = false;
        c.problem = QStringLiteral("couldn't read %1: %2").arg(path, bytes.error().reason);
        qCWarning(lcDefaults).noquote()
            << "Brenvix: user defaults unreadable; not saving over them:" << c.problem;
        return c;
    }
    // Not a file to read (a FIFO, a device, one far too large) is moved aside
    // unread, like one that does not parse.
    QString why = bytes ? QString() : bytes.error().reason;
    if (bytes) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &error);
        if (error.error == QJsonParseError::NoError && doc.isObject()) {
            c.values = doc.object();
            return c;
        }
        why = error.error != QJsonParseError::NoError
                  ? QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset)
                  : QStringLiteral("not a JSON object");
    }
    // Moved aside under a name that is not taken, never over another file.
    const QFileInfo info(path);
    const QByteArray from = QFile::encodeName(info.absoluteFilePath());
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int err = EEXIST;
    for (int attempt = 1; attempt <= kMaxNameTries && err == EEXIST; ++attempt) {
        const QString name = unreadableName(QStringLiteral("defaults"), now, attempt);
        const QString aside = info.absolutePath() + QLatin1Char('/') + name;
        const QByteArray to = QFile::encodeName(aside);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
            keepPrivate(aside);
            qCWarning(lcDefaults).noquote()
                << QStringLiteral("Brenvix: user defaults file unreadable, moved to %1: %2").arg(name, why);
            return c;
        }
        err = errno;
    }
    c.writable = false;
    c.problem = QStringLiteral("%1 unreadable (%2) and couldn't be moved aside: %3")
                    .arg(path, why, QString::fromLocal8Bit(std::strerror(err)));
    qCWarning(lcDefaults).noquote()
        << "Brenvix: user defaults file unreadable and couldn't be moved aside; leaving it"
           " and not saving over it:"
        << c.problem;
    return c;
}

bool writeLocked(const QString& path, const QJsonObject& values) {
    const QByteArray bytes = QJsonDocument(values).toJson(QJsonDocument::Indented);
    // A file past the limit would be set aside unread at the next start, and
    // every value with it: the file there stays instead.
    if (bytes.size() > kMaxFileSize) {
        qCWarning(lcDefaults).noquote()
            << QStringLiteral("Brenvix: failed to save user defaults: %1 bytes, more than the %2 bytes they are "
                              "read back at; the file saved before is kept")
                   .arg(bytes.size())
                   .arg(kMaxFileSize);
        return false;
    }
    QString error;
    if (writeFileAtomically(path, bytes, QFile::ReadOwner | QFile::WriteOwner, &error)) return true;
    qCWarning(lcDefaults).noquote() << "Brenvix: failed to save user defaults:" << error;
    return false;
}

std::optional<QJsonValue> toJson(const DefaultsValue& v) {
    struct Visitor {
        std::optional<QJsonValue> operator()(bool b) const { return QJsonValue(b); }
        std::optional<QJsonValue> operator()(qint64 i) const { return QJsonValue(i); }
        std::optional<QJsonValue> operator()(double d) const {
            if (!std::isfinite(d)) return std::nullopt;
            return QJsonValue(d);
        }
        std::optional<QJsonValue> operator()(const QString& s) const { return QJsonValue(s); }
        std::optional<QJsonValue> operator()(const QByteArray& b) const {
            return QJsonObject{{kDataKey, QString::fromLatin1(b.toBase64())}};
        }
    };
    return std::visit(Visitor{}, v);
}

DefaultsRead<DefaultsValue> fromJson(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Whole numbers within 64 bits read as integers, exactly.
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 &&
            d < 9223372036854775808.0)
            return v.toInteger();
        return d;
    }
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Object: {
        const QJsonObject o = v.toObject();
        if (o.size() == 1 && o.value(kDataKey).isString()) {
            auto decoded = QByteArray::fromBase64Encoding(o.value(kDataKey).toString().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
            if (decoded) return *decoded;
        }
        break;
    }
    case QJsonValue::Null:
    case QJsonValue::Array:
    case QJsonValue::Undefined:
        break;
    }
    return std::unexpected(DefaultsMiss::otherType);
}

// Writes the values set soon for the file at `path`, under the lock; those
// a write since (a set(), a remove()) carried are gone already. A folder
// removed meanwhile (a test's) is not made again.
void writeSoonValues(const QString& path) {
    Soon& s = soon();
    const auto found = s.values.find(path);
    if (found == s.values.end())
        return;
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) {
        s.values.erase(found);
        return;
    }
    Contents c = readLocked(path);
    if (!c.writable) {
        qCWarning(lcDefaults).noquote() << "Brenvix: not saving user defaults:" << c.problem;
        return;
    }
    for (auto it = found->second.constBegin(); it != found->second.constEnd(); ++it)
        c.values.insert(it.key(), it.value());
    if (writeLocked(path, c.values))
        s.values.erase(path);
}

} // namespace

UserDefaults::UserDefaults(QString filePath) : path_(std::move(filePath)) {}

QString UserDefaults::standardFilePath() {
    // Without HOME and XDG_CONFIG_HOME Qt falls back to a folder under "/",
    // which is not the user's.
    if (qEnvironmentVariableIsEmpty("HOME") && qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")) return {};
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) return {};
    return config + QStringLiteral("/Brenvix/defaults.json");
}

UserDefaults UserDefaults::standard() {
    return UserDefaults(standardFilePath());
}

QString UserDefaults::folder() const {
    return path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath();
}

DefaultsRead<DefaultsValue> UserDefaults::value(const QString& key) const {
    QJsonValue v;
    {
        std::lock_guard lock(fileLock());
        Contents c = readLocked(path_);
        addSoonValues(path_, c.values);
        if (!c.values.contains(key)) return std::unexpected(DefaultsMiss::noValue);
        v = c.values.value(key);
    }
    return fromJson(v);
}

DefaultsRead<bool> UserDefaults::boolValue(const QString& key) const {
    auto v = value(key);
    if (!v) return std::unexpected(v.error());
    if (const bool* b = std::get_if<bool>(&*v)) return *b;
    return std::unexpected(DefaultsMiss::otherType);
}

DefaultsRead<qint64> UserDefaults::integerValue(const QString& key) const {
    auto v = value(key);
    if (!v) return std::unexpected(v.error());
    if (const qint64* i = std::get_if<qint64>(&*v)) return *i;
    return std::unexpected(DefaultsMiss::otherType);
}

DefaultsRead<double> UserDefaults::doubleValue(const QString& key) const {
    auto v = value(key);
    if (!v) return std::unexpected(v.error());
    if (const double* d = std::get_if<double>(&*v)) return *d;
    if (const qint64* i = std::get_if<qint64>(&*v)) return double(*i);
    return std::unexpected(DefaultsMiss::otherType);
}

DefaultsRead<QString> UserDefaults::textValue(const QString& key) const {
    auto v = value(key);
    if (!v) return std::unexpected(v.error());
    if (const QString* s = std::get_if<QString>(&*v)) return *s;
    return std::unexpected(DefaultsMiss::otherType);
}

DefaultsRead<QByteArray> UserDefaults::dataValue(const QString& key) const {
    auto v = value(key);
    if (!v) return std::unexpected(v.error());
    if (const QByteArray* b = std::get_if<QByteArray>(&*v)) return *b;
    return std::unexpected(DefaultsMiss::otherType);
}

bool UserDefaults::set(const QString& key, const DefaultsValue& value) {
    return set({{key, value}});
}

bool UserDefaults::set(const std::vector<std::pair<QString, DefaultsValue>>& values) {
    std::lock_guard lock(fileLock());
    Contents c = readLocked(path_);
    if (!c.writable) {
        qCWarning(lcDefaults).noquote() << "Brenvix: not saving user defaults:" << c.problem;
        return false;
    }
    // The values set soon go with this write.
    addSoonValues(path_, c.values);
    for (const auto& [key, value] : values) {
        const auto json = toJson(value);
        if (!json) {
            qCWarning(lcDefaults).noquote()
                << "Brenvix: not saving user defaults:" << key << "is not a finite number";
            return false;
        }
        c.values.insert(key, *json);
    }
    if (!writeLocked(path_, c.values))
        return false;
    soon().values.erase(path_);
    return true;
}

bool UserDefaults::setSoon(const QString& key, const DefaultsValue& value) {
    const auto json = toJson(value);
    if (!json) {
        qCWarning(lcDefaults).noquote() << "Brenvix: not saving user defaults:" << key << "is not a finite number";
        return false;
    }
    if (path_.isEmpty()) {
        qCWarning(lcDefaults).noquote() << "Brenvix: not saving user defaults: no configuration folder";
        return false;
    }
    // The folder is made here, so that the worker writes only into a folder
    // that is still there: one removed meanwhile (a test's) is not made again.
    QString error;
    if (!makeFolders(folder(), &error)) {
        qCWarning(lcDefaults).noquote() << "Brenvix: failed to save user defaults:" << error;
        return false;
    }
    {
        std::lock_guard lock(fileLock());
        soon().values[path_].insert(key, *json);
    }
    // On the worker, and while the program's first window is still coming
    // up, once it has drawn: that frame waits neither for the disk nor for
    // the lock the write holds.
    const auto write = [path = path_] {
        {
            std::lock_guard lock(fileLock());
            ++soon().writing;
        }
        QThreadPool::globalInstance()->start([path] {
            std::lock_guard lock(fileLock());
            writeSoonValues(path);
            --soon().writing;
            soon().done.notify_all();
        });
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        afterStart(app, write);
    else
        write();
    return true;
}

void UserDefaults::waitForWrites() {
    std::unique_lock lock(fileLock());
    soon().done.wait(lock, [] { return soon().writing == 0; });
    // Those still held for the end of the start are written now.
    std::vector<QString> paths;
    for (const auto& entry : soon().values)
        paths.push_back(entry.first);
    for (const QString& path : paths)
        writeSoonValues(path);
}

bool UserDefaults::remove(const QString& key) {
    std::lock_guard lock(fileLock());
    Contents c = readLocked(path_);
    if (!c.writable) {
        qCWarning(lcDefaults).noquote() << "Brenvix: not saving user defaults:" << c.problem;
        return false;
    }
    addSoonValues(path_, c.values);
    if (!c.values.contains(key)) return true;
    c.values.remove(key);
    if (!writeLocked(path_, c.values))
        return false;
    soon().values.erase(path_);
    return true;
}

bool UserDefaults::clear() {
    std::lock_guard lock(fileLock());
    if (path_.isEmpty()) return true;
    soon().values.erase(path_);
    if (::unlink(QFile::encodeName(path_).constData()) == 0 || errno == ENOENT) return true;
    qCWarning(lcDefaults).noquote() << "Brenvix: couldn't remove the user defaults:" << path_
                                    << std::strerror(errno);
    return false;
}

std::expected<QString, QString> UserDefaults::setAside(const QString& label, const QByteArray& bytes) const {
    std::lock_guard lock(fileLock());
    const QString dir = folder();
    if (dir.isEmpty()) return std::unexpected(QStringLiteral("no configuration folder"));
    // The same bytes kept once: a second load of the same stored document
    // finds its copy.
    const QString prefix = label + QStringLiteral("-unreadable-");
    const QStringList existing = QDir(dir).entryList({prefix + QStringLiteral("*.json")}, QDir::Files);
    for (const QString& name : existing) {
        QFile f(dir + QLatin1Char('/') + name);
        if (f.size() == bytes.size() && f.open(QIODevice::ReadOnly) && f.readAll() == bytes) return name;
    }
    QString error;
    if (!makeFolders(dir, &error)) return std::unexpected(error);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (int attempt = 1; attempt <= kMaxNameTries; ++attempt) {
        const QString name = unreadableName(label, now, attempt);
        const QByteArray path = QFile::encodeName(dir + QLatin1Char('/') + name);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return std::unexpected(
                QStringLiteral("couldn't create %1: %2")
                    .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno))));
        }
        const char* p = bytes.constData();
        qsizetype left = bytes.size();
        bool ok = true;
        while (left > 0) {
            const ssize_t k = ::write(fd, p, size_t(left));
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) {
                ok = false;
                break;
            }
            p += k;
            left -= k;
        }
        if (ok && ::fsync(fd) != 0) ok = false;
        const int err = errno;
        ::close(fd);
        if (!ok) {
            ::unlink(path.constData());
            return std::unexpected(
                QStringLiteral("couldn't write %1: %2")
                    .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(err))));
        }
        return name;
    }
    return std::unexpected(QStringLiteral("no free name for a copy in %1").arg(dir));
}

} // namespace brx

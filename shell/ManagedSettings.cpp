/*
 * Reads settings fixed from outside the app out of a small JSON file and lays them over the user's
 * preferences. The file is opened, checked for type, owner, mode and size, then parsed into
 * optional booleans, where an unset one means the user's own choice stands. Applying the values is
 * a separate step that reports whether a preference changed. A file that fails a check gives no
 * values at all, and the reason is logged. The last function only builds the path of the widget's
 * file.
 */
#include "shell/ManagedSettings.h"

#include "foundation/AppFolder.h"
#include "state/Preferences.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcManaged, "brenvix.settings")

// A managed-settings file is a few lines; anything much larger is not one.
constexpr qint64 kMaxFileSize = 1 << 20;

// Logs each problem once: the file is read again whenever the settings are
// set.
void logOnce(const QString& message) {
    // The whole message text is the key, so the same file failing for another reason is logged
    // again. The lock covers only the set, not the logging.
    static std::mutex lock;
    static QSet<QString> logged;
    {
        std::lock_guard guard(lock);
        if (logged.contains(message)) return;
        logged.insert(message);
    }
    qCWarning(lcManaged).noquote() << message;
}

QString errnoText(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// The file's bytes when it is there and passes the checks.
std::optional<QByteArray> readTrustedFile(const ManagedSettingsFile& file) {
    const QByteArray path = QFile::encodeName(file.path);
    // O_NONBLOCK keeps the open from hanging when the path is a FIFO without a writer; the regular
    // file check below then refuses it.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Kept at once, since building the message may overwrite errno.
        const int err = errno;
        // A missing file or folder is the normal unmanaged case and stays silent.
        if (err != ENOENT && err != ENOTDIR)
            logOnce(QStringLiteral("Brenvix: managed settings %1 unreadable, ignored: %2")
                        .arg(file.path, errnoText(err)));
        return std::nullopt;
    }
    // The checks are made on the file opened, so it cannot be swapped after.
    struct stat st {};
    QString refusal;
    // fstat comes first because the later tests read what it fills in; the first test that fails
    // gives the reason.
    if (::fstat(fd, &st) != 0)
        refusal = errnoText(errno);
    else if (!S_ISREG(st.st_mode))
        refusal = QStringLiteral("not a regular file");
    else if (st.st_uid != file.owner)
        refusal = QStringLiteral("not owned by user %1").arg(file.owner);
    else if (st.st_mode & (S_IWGRP | S_IWOTH))
        refusal = QStringLiteral("writable by group or others");
    else if (st.st_size > kMaxFileSize)
        refusal = QStringLiteral("larger than %1 bytes").arg(kMaxFileSize);
    if (!refusal.isEmpty()) {
        ::close(fd);
        logOnce(QStringLiteral("Brenvix: managed settings %1 ignored: %2").arg(file.path, refusal));
        return std::nullopt;
    }
    QByteArray bytes;
    char buf[8192];
    // The size is counted again because the file may grow after fstat. A file of exactly 1048576
    // bytes still passes: one more read returns 0 and ends the loop.
    while (bytes.size() <= kMaxFileSize) {
        const ssize_t k = ::read(fd, buf, sizeof buf);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) {
            const int err = errno;
            ::close(fd);
            logOnce(QStringLiteral("Brenvix: managed settings %1 unreadable, ignored: %2")
                        .arg(file.path, errnoText(err)));
            return std::nullopt;
        }
        if (k == 0) break;
        bytes.append(buf, k);
    }
    ::close(fd);
    if (bytes.size() > kMaxFileSize) {
        logOnce(QStringLiteral("Brenvix: managed settings %1 ignored: larger than %2 bytes")
                    .arg(file.path)
                    .arg(kMaxFileSize));
        return std::nullopt;
    }
    return bytes;
}

} // namespace

// One instance for the whole process, handed out by reference, so a change to it reaches later
// callers.
ManagedSettingsFile& managedSettingsFile() {
    static ManagedSettingsFile file;
    return file;
}

ManagedValues readManagedValues(const ManagedSettingsFile& file) {
    ManagedValues values;
    const auto bytes = readTrustedFile(file);
    if (!bytes) return values;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &error);
    // An empty file ends here too, as a parse error.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        logOnce(QStringLiteral("Brenvix: managed settings %1 ignored: not a JSON object").arg(file.path));
        return values;
    }
    const QJsonObject o = doc.object();
    auto read = [&](const char* key, std::optional<bool>& into) {
        const QJsonValue v = o.value(QLatin1String(key));
        // An absent key leaves the value unset without a log line, while null, 1 or "true" is
        // logged and skipped. The other keys are still read.
        if (v.isUndefined()) return;
        if (!v.isBool()) {
            logOnce(QStringLiteral("Brenvix: managed setting %1 in %2 ignored: not true or false")
                        .arg(QLatin1String(key), file.path));
            return;
        }
        into = v.toBool();
    };
    read("KeepConnectionsInAccount", values.keepConnectionsInAccount);
    read("SlackWhenAway", values.slackWhenAway);
    read("AgentsReadList", values.agentsReadList);
    read("ContextSearch", values.contextSearch);
    return values;
}

bool applyManagedValues(Preferences& prefs, const ManagedValues& values) {
    bool changed = false;
    auto apply = [&](const std::optional<bool>& forced, bool& setting) {
        // With false forced over true, the first call returns true and a repeat returns false.
        if (forced && *forced != setting) {
            setting = *forced;
            changed = true;
        }
    };
    apply(values.keepConnectionsInAccount, prefs.keepsConnections);
    apply(values.slackWhenAway, prefs.slackWhenAway);
    apply(values.agentsReadList, prefs.agentsReadList);
    apply(values.contextSearch, prefs.contextSearch);
    return changed;
}

std::optional<QUrl> widgetFileURL() {
    const auto folder = appSupportFolder();
    if (!folder) return std::nullopt;
    return QUrl::fromLocalFile(*folder + QStringLiteral("/widget.json"));
}

} // namespace brx

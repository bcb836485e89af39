#include "state/ManagedSettings.h"

#include "foundation/AppFolder.h"
#include "foundation/CodecImpl.h"
#include "model/records/WidgetSnapshot.h"
#include "platform/SmallFile.h"
#include "state/Preferences.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSet>

#include <cerrno>
#include <mutex>
#include <sys/stat.h>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcManaged, "brenvix.settings")

// A managed-settings file is a few lines; anything much larger is not one.
constexpr qint64 kMaxFileSize = 1 << 20;

// Logs each problem once: the file is read again whenever the settings are
// set.
void logOnce(const QString& message) {
    static std::mutex lock;
    static QSet<QString> logged;
    {
        std::lock_guard guard(lock);
        if (logged.contains(message)) return;
        logged.insert(message);
    }
    qCWarning(lcManaged).noquote() << message;
}

// The file's bytes when it is there and passes the checks; else why not:
// nothing at the path, or the problem (logged once).
struct TrustedFile {
    std::optional<QByteArray> bytes;
    bool missing = false;
    QString problem;
};

TrustedFile readTrustedFile(const ManagedSettingsFile& file) {
    // The checks are made on the file opened, so it cannot be swapped after.
    const auto bytes = readSmallFile(file.path, kMaxFileSize, [&](const struct stat& st) {
        if (st.st_uid != file.owner) return QStringLiteral("not owned by user %1").arg(file.owner);
        if (st.st_mode & (S_IWGRP | S_IWOTH)) return QStringLiteral("writable by group or others");
        return QString();
    });
    if (bytes) return {*bytes, false, {}};
    const SmallFileFailure& failure = bytes.error();
    // A folder on the way that is a file means no file as well.
    if (failure.kind == SmallFileFailure::Kind::missing ||
        (failure.kind == SmallFileFailure::Kind::unreadable && failure.error == ENOTDIR))
        return {std::nullopt, true, {}};
    const QString problem = (failure.kind == SmallFileFailure::Kind::refused ? QStringLiteral("ignored: ")
                                                                             : QStringLiteral("unreadable: ")) +
                            failure.reason;
    logOnce(QStringLiteral("Brenvix: managed settings %1 %2").arg(file.path, problem));
    return {std::nullopt, false, problem};
}

// The values forced by a file's bytes.
ManagedValues valuesIn(const QByteArray& bytes, const QString& path) {
    ManagedValues values;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        logOnce(QStringLiteral("Brenvix: managed settings %1 ignored: not a JSON object").arg(path));
        return values;
    }
    const QJsonObject o = doc.object();
    auto read = [&](const char* key, std::optional<bool>& into) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return;
        if (!v.isBool()) {
            logOnce(QStringLiteral("Brenvix: managed setting %1 in %2 ignored: not true or false")
                        .arg(QLatin1String(key), path));
            return;
        }
        into = v.toBool();
    };
    read("KeepConnectionsInAccount", values.keepConnectionsInAccount);
    read("SlackWhenAway", values.slackWhenAway);
    read("AgentsReadList", values.agentsReadList);
    read("ContextSearch", values.contextSearch);
    read("HostedAI", values.hostedAI);
    return values;
}

// What each file forced when it was last read, and whether reads of it fail
// since (and keep those values).
struct LastRead {
    ManagedValues values;
    bool keeping = false;
};

} // namespace

BRX_RECORD_IMPL(ManagedOff, BRX_MANAGEDOFF_FIELDS)

ManagedSettingsFile& managedSettingsFile() {
    static ManagedSettingsFile file;
    return file;
}

ManagedValues readManagedValues(const ManagedSettingsFile& file) {
    const TrustedFile trusted = readTrustedFile(file);
    static std::mutex lock;
    static QHash<QString, LastRead> last;
    std::lock_guard guard(lock);
    LastRead& memory = last[file.path];
    if (trusted.missing) {
        memory = {};
    } else if (trusted.bytes) {
        memory = {valuesIn(*trusted.bytes, file.path), false};
    } else if (!memory.keeping) {
        // Fail closed: a file that is there but cannot be read now (no file
        // descriptor left, a disk error, a file someone else could have
        // written) leaves the locks read before in force.
        memory.keeping = true;
        if (memory.values != ManagedValues{})
            qCWarning(lcManaged).noquote()
                << QStringLiteral("Brenvix: managed settings %1 %2; the settings it forced before stay forced")
                       .arg(file.path, trusted.problem);
    }
    return memory.values;
}

const TextList& managedKeys() {
    static const TextList keys{QStringLiteral("HostedAI"), QStringLiteral("KeepConnectionsInAccount"),
                               QStringLiteral("SlackWhenAway"), QStringLiteral("AgentsReadList"),
                               QStringLiteral("ContextSearch")};
    return keys;
}

std::optional<bool> managedValue(const ManagedValues& values, const QString& key) {
    if (key == QLatin1String("HostedAI"))
        return values.hostedAI;
    if (key == QLatin1String("KeepConnectionsInAccount"))
        return values.keepConnectionsInAccount;
    if (key == QLatin1String("SlackWhenAway"))
        return values.slackWhenAway;
    if (key == QLatin1String("AgentsReadList"))
        return values.agentsReadList;
    if (key == QLatin1String("ContextSearch"))
        return values.contextSearch;
    return std::nullopt;
}

bool applyManagedValues(Preferences& prefs, const ManagedValues& values) {
    bool changed = false;
    auto apply = [&](const std::optional<bool>& forced, bool& setting) {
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
    return QUrl::fromLocalFile(WidgetSnapshot::filePath(*folder));
}

} // namespace brx

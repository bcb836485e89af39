#include "state/ManagedSettings.h"

#include "foundation/AppFolder.h"
#include "foundation/CodecImpl.h"
#include "model/records/WidgetSnapshot.h"
#include "platform/SmallFile.h"
#include "state/Preferences.h"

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

// The file's bytes when it is there and passes the checks.
std::optional<QByteArray> readTrustedFile(const ManagedSettingsFile& file) {
    // The checks are made on the file opened, so it cannot be swapped after.
    const auto bytes = readSmallFile(file.path, kMaxFileSize, [&](const struct stat& st) {
        if (st.st_uid != file.owner) return QStringLiteral("not owned by user %1").arg(file.owner);
        if (st.st_mode & (S_IWGRP | S_IWOTH)) return QStringLiteral("writable by group or others");
        return QString();
    });
    if (bytes) return *bytes;
    const SmallFileFailure& failure = bytes.error();
    if (failure.kind == SmallFileFailure::Kind::refused)
        logOnce(QStringLiteral("Brenvix: managed settings %1 ignored: %2").arg(file.path, failure.reason));
    else if (failure.kind == SmallFileFailure::Kind::unreadable && failure.error != ENOTDIR)
        logOnce(QStringLiteral("Brenvix: managed settings %1 unreadable, ignored: %2")
                    .arg(file.path, failure.reason));
    return std::nullopt;
}

} // namespace

BRX_RECORD_IMPL(ManagedOff, BRX_MANAGEDOFF_FIELDS)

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
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        logOnce(QStringLiteral("Brenvix: managed settings %1 ignored: not a JSON object").arg(file.path));
        return values;
    }
    const QJsonObject o = doc.object();
    auto read = [&](const char* key, std::optional<bool>& into) {
        const QJsonValue v = o.value(QLatin1String(key));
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
    read("HostedAI", values.hostedAI);
    return values;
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

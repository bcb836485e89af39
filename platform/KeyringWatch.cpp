#include "platform/KeyringWatch.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>

#include <optional>
#include <utility>

namespace brx {

// Named, so that its names meet no other file's in a unity build.
namespace keyringwatch {

Q_LOGGING_CATEGORY(lcKeyringWatch, "brenvix.secrets")

const QString kSecretService = QStringLiteral("org.freedesktop.secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kCollectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kLocked = QStringLiteral("Locked");

std::optional<bool> booleanOf(QVariant value) {
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    if (value.metaType() != QMetaType::fromType<bool>())
        return std::nullopt;
    return value.toBool();
}

} // namespace keyringwatch

KeyringWatch::KeyringWatch(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {
    if (!bus_.isConnected())
        return;
    // No sender is named: a named one would make Qt ask the bus, blocking,
    // who owns it. Each signal is matched by the bus itself, and one from
    // anyone else costs at most a read of the keyring.
    bus_.connect(QString(), QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
                 QStringLiteral("NameOwnerChanged"), QStringList{keyringwatch::kSecretService}, QString(), this,
                 SLOT(ownerChanged(QString, QString, QString)));
    bus_.connect(QString(), QString(), keyringwatch::kServiceInterface, QStringLiteral("CollectionChanged"), this,
                 SLOT(collectionChanged(QDBusObjectPath, QDBusMessage)));
    bus_.connect(QString(), QString(), keyringwatch::kProperties, QStringLiteral("PropertiesChanged"),
                 QStringList{keyringwatch::kCollectionInterface}, QString(), this,
                 SLOT(propertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
}

KeyringWatch::~KeyringWatch() = default;

void KeyringWatch::ownerChanged(const QString& name, const QString&, const QString& newOwner) {
    if (name != keyringwatch::kSecretService || newOwner.isEmpty())
        return;
    // A new service: what was seen of the old one's collections is gone.
    locked_.clear();
    qCInfo(keyringwatch::lcKeyringWatch) << "the Secret Service appeared on the session bus";
    emit mayAnswer();
}

void KeyringWatch::collectionChanged(const QDBusObjectPath& collection, const QDBusMessage& message) {
    // The signal does not say what changed: whether the collection is
    // locked now is asked of the service that sent it.
    const QString sender = message.service();
    const QString path = collection.path();
    if (sender.isEmpty() || path.isEmpty())
        return;
    QDBusMessage ask = QDBusMessage::createMethodCall(sender, path, keyringwatch::kProperties, QStringLiteral("Get"));
    ask << keyringwatch::kCollectionInterface << keyringwatch::kLocked;
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(ask, kLockedAskMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, sender, path](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        if (const std::optional<bool> locked = keyringwatch::booleanOf(reply.arguments().constFirst()))
            noteLocked(sender, path, *locked);
    });
}

void KeyringWatch::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                     const QStringList& invalidated, const QDBusMessage& message) {
    if (interface != keyringwatch::kCollectionInterface)
        return;
    if (const auto it = changed.find(keyringwatch::kLocked); it != changed.end()) {
        if (const std::optional<bool> locked = keyringwatch::booleanOf(*it))
            noteLocked(message.service(), message.path(), *locked);
    } else if (invalidated.contains(keyringwatch::kLocked)) {
        collectionChanged(QDBusObjectPath(message.path()), message);
    }
}

void KeyringWatch::noteLocked(const QString& sender, const QString& path, bool locked) {
    const auto key = std::make_pair(sender, path);
    const auto seen = locked_.find(key);
    const bool wasUnlocked = seen != locked_.end() && !seen->second;
    locked_[key] = locked;
    // A service that tells one unlock by both signals is heard once.
    if (locked || wasUnlocked)
        return;
    qCInfo(keyringwatch::lcKeyringWatch).noquote() << "a keyring collection was unlocked:" << path;
    emit mayAnswer();
}

} // namespace brx

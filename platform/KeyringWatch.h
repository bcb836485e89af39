#pragma once

// Tells when the desktop's Secret Service may answer what it could not
// before: its name gained an owner on the session bus (a keyring started
// after the program, or started again), or one of its collections became
// unlocked (the user unlocked the keyring, or answered a prompt another
// program opened). Only signals are watched; the one call it makes, whether
// a changed collection is unlocked, is asynchronous, so the main thread never
// waits on the keyring or the bus.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <map>
#include <utility>

namespace brx {

class KeyringWatch final : public QObject {
    Q_OBJECT
  public:
    // Watches `bus`; nothing when it is not connected.
    explicit KeyringWatch(QDBusConnection bus, QObject* parent = nullptr);
    ~KeyringWatch() override;
    KeyringWatch(const KeyringWatch&) = delete;
    KeyringWatch& operator=(const KeyringWatch&) = delete;

    // How long the question whether a changed collection is unlocked may take.
    static constexpr int kLockedAskMs = 2000;

  signals:
    // Once for each appearance of the service and each collection seen to
    // go from locked (or not known) to unlocked.
    void mayAnswer();

  private slots:
    void ownerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void collectionChanged(const QDBusObjectPath& collection, const QDBusMessage& message);
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated,
                           const QDBusMessage& message);

  private:
    // The collection at `path` (of the service `sender`) is locked or not:
    // told once it becomes unlocked.
    void noteLocked(const QString& sender, const QString& path, bool locked);

    QDBusConnection bus_;
    // What was last seen of each collection, by its owner's unique name and
    // its path.
    std::map<std::pair<QString, QString>, bool> locked_;
};

} // namespace brx

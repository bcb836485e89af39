#pragma once

// The store of the app's secrets: the Secret Service of the desktop session
// (GNOME Keyring, KWallet and the like) through libsecret. Every item carries
// two attributes, `service` (the app's service name) and `account` (the item
// name), and nothing else of ours. There is no fallback: when no Secret
// Service can be reached, reads say so and writes fail; a secret is never kept
// anywhere else. Values are never logged.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <vector>

namespace brx {

// The outcome of reading one item.
struct SecretRead {
    enum class Outcome { found, missing, unavailable };

    Outcome outcome = Outcome::missing;
    QByteArray value; // the item's bytes, when found
    QString error;    // why the store could not answer, when unavailable

    static SecretRead found(QByteArray value) { return {Outcome::found, std::move(value), {}}; }
    static SecretRead missing() { return {Outcome::missing, {}, {}}; }
    static SecretRead unavailable(QString error) { return {Outcome::unavailable, {}, std::move(error)}; }
};

class SecretStore {
public:
    virtual ~SecretStore() = default;

    // The item named `account`: found with its bytes, missing when the store
    // answered that there is none, unavailable when it could not answer (no
    // session bus, no Secret Service, a locked keyring, a refused unlock).
    virtual SecretRead read(const QString& account) = 0;

    // Stores `value` under `account`, replacing an item of that name in the
    // same step: when the write fails, the old item is still there. False
    // (with `error`, which never holds the value) when it failed.
    virtual bool write(const QString& account, QByteArrayView value, QString* error = nullptr) = 0;

    // Removes the item named `account`; true when it is gone (also when there
    // was none).
    virtual bool remove(const QString& account, QString* error = nullptr) = 0;

    // Removes every item of the app's service, whatever its name; items of
    // other services are left alone. True when none is left.
    virtual bool removeAll(QString* error = nullptr) = 0;
};

// The desktop session's Secret Service, through libsecret's synchronous calls.
// Calls may block (an unlock prompt); they may be made from any thread.
class LibsecretStore final : public SecretStore {
public:
    LibsecretStore();
    ~LibsecretStore() override;

    SecretRead read(const QString& account) override;
    bool write(const QString& account, QByteArrayView value, QString* error = nullptr) override;
    bool remove(const QString& account, QString* error = nullptr) override;
    bool removeAll(QString* error = nullptr) override;

    // Reads the items named `accounts` together, in one search of the
    // service, on a thread of its own. The next read of each is answered from
    // that search (waiting for it while it runs) exactly as a read of its own
    // would answer, then reads go to the service again; a write or a removal
    // drops what was read of the item.
    void readAhead(const std::vector<QString>& accounts);
    // Drops what was read ahead and not asked for yet.
    void dropReadAhead();

private:
    struct Ahead;
    std::unique_ptr<Ahead> ahead_;
};

// The store the app uses: the Secret Service, unless a test put another in
// its place.
SecretStore& secretStore();

// The program's start: reads the items it is about to read together
// (LibsecretStore::readAhead), and drops what it did not ask for once it has
// started. Nothing when a test put another store in place.
void readSecretsAhead(const std::vector<QString>& accounts);
void dropSecretsReadAhead();

// Puts `store` in place of the Secret Service for the whole process (the
// caller keeps it alive until it is taken out again); nullptr puts the Secret
// Service back. For tests.
void setSecretStoreForTesting(SecretStore* store);

} // namespace brx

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
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

// The outcome of reading one item.
// The outcome of a write or a removal: nothing, or why it failed (never the
// value).
using SecretChange = std::expected<void, QString>;

struct SecretRead {
    enum class Outcome { found, missing, unavailable };

    Outcome outcome = Outcome::missing;
    QByteArray value; // the item's bytes, when found
    QString error;    // why the store could not answer, when unavailable
    // Unavailable because the service did not answer within the bus's time
    // limit for a call (it may still be waiting for its password): asking
    // again may well be answered.
    bool timedOut = false;

    static SecretRead found(QByteArray value) { return {Outcome::found, std::move(value), {}}; }
    static SecretRead missing() { return {Outcome::missing, {}, {}}; }
    static SecretRead unavailable(QString error, bool timedOut = false) {
        return {Outcome::unavailable, {}, std::move(error), timedOut};
    }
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

    // The same, awaited: the caller's thread goes on meanwhile, and the
    // calls land in the order they were made. A store that answers at once
    // (the fakes of tests) answers these at once as well.
    virtual QCoro::Task<SecretRead> readLater(QString account);
    virtual QCoro::Task<SecretChange> writeLater(QString account, QByteArray value);
    virtual QCoro::Task<SecretChange> removeLater(QString account);
    virtual QCoro::Task<SecretChange> removeAllLater();
    // The items named `accounts`, each as a read of it alone would answer,
    // asked in one go (a locked keyring asks for its password once).
    virtual QCoro::Task<std::map<QString, SecretRead>> readTogetherLater(std::vector<QString> accounts);
    // Goes on once every writeLater and removeLater asked before it has
    // landed or failed (at once when none is out). A call held by a prompt
    // holds this too: whoever cannot wait for it bounds the wait.
    virtual QCoro::Task<> changesLanded();
};

// The desktop session's Secret Service, through libsecret's synchronous
// calls, made on the store's worker thread or on the caller's own thread when
// that is not the main thread. On the main thread a plain call waits for the
// worker at most `mainThreadWaitSeconds`, and not at all while the worker is
// held by a call that has outlasted that time (a prompt is open, or the
// service does not answer): a read then answers unavailable, a write or a
// removal fails (it is not made, unless the worker had already begun it, so
// that failure may be wrong). The main thread's changes therefore go through
// writeLater and removeLater, which wait for nobody and answer with what the
// keyring did; its plain calls are kept for the start's reads.
class LibsecretStore final : public SecretStore {
public:
    LibsecretStore();
    ~LibsecretStore() override;

    static constexpr double mainThreadWaitSeconds = 0.4;
    // How long the main thread waits, once in a run, for what is read ahead
    // (the start's reads); a read ahead that has not answered by then answers
    // unavailable.
    static constexpr double readAheadWaitSeconds = 2;

    SecretRead read(const QString& account) override;
    bool write(const QString& account, QByteArrayView value, QString* error = nullptr) override;
    bool remove(const QString& account, QString* error = nullptr) override;
    bool removeAll(QString* error = nullptr) override;

    QCoro::Task<SecretRead> readLater(QString account) override;
    QCoro::Task<SecretChange> writeLater(QString account, QByteArray value) override;
    QCoro::Task<SecretChange> removeLater(QString account) override;
    QCoro::Task<SecretChange> removeAllLater() override;
    // Answers a name the main thread stopped waiting for in the read ahead
    // with what that search found, so that a keyring asks for its password
    // once.
    QCoro::Task<std::map<QString, SecretRead>> readTogetherLater(std::vector<QString> accounts) override;
    // The worker's calls land in the order they were handed to it: this one
    // goes on once it reaches a call handed to it now.
    QCoro::Task<> changesLanded() override;

    // Reads the items named `accounts` together, in one search of the
    // service, on the store's worker. The next read of each is answered from
    // that search (waiting for it while it runs; on the main thread at most
    // `readAheadWaitSeconds` in all) exactly as a read of its own would
    // answer, then reads go to the service again; a write or a removal drops
    // what was read of the item. So is the next read of each name that
    // begins with one of `prefixes` (the items of names not known yet).
    void readAhead(const std::vector<QString>& accounts, const std::vector<QString>& prefixes = {});
    // Drops what was read ahead and not asked for yet.
    void dropReadAhead();

private:
    SecretRead readNow(const QString& account);
    SecretChange writeNow(const QString& account, QByteArrayView value);
    SecretChange removeNow(const QString& account);
    SecretChange removeAllNow();

    struct Ahead;
    std::unique_ptr<Ahead> ahead_;
};

// Runs `work` on the secret store's worker thread, after the calls handed to
// it before. The worker is never waited for as the process ends: a call held
// by a prompt does not keep the program from quitting.
void runOnSecretWorker(std::function<void()> work);

// Whether the caller runs on the application's main thread, whose calls never
// wait for the Secret Service.
bool onMainThread();

// Whether the calls of secretStore() may wait for the desktop (false when a
// test put a store of its own in place).
bool secretCallsMayWait();

// The store the app uses: the Secret Service, unless a test put another in
// its place.
SecretStore& secretStore();

// The program's start: reads the items it is about to read together
// (LibsecretStore::readAhead), and drops what it did not ask for once it has
// started. Nothing when a test put another store in place.
void readSecretsAhead(const std::vector<QString>& accounts, const std::vector<QString>& prefixes = {});
void dropSecretsReadAhead();

// Puts `store` in place of the Secret Service for the whole process (the
// caller keeps it alive until it is taken out again); nullptr puts the Secret
// Service back. For tests.
void setSecretStoreForTesting(SecretStore* store);

} // namespace brx

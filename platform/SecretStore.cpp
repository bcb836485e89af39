#include "platform/SecretStore.h"

#include "BuildConfig.h"
#include "platform/DesktopBus.h"
#include "platform/ErrorText.h"
#include "platform/GioTypes.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <QThread>
#include <QThreadPool>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>

// GLib's headers name struct fields `signals`, which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace brx {

namespace {

// One schema for every item: its name and the `service` attribute are both the
// app's service name, which never changes between releases (items stored
// under another name would not be found).
const SecretSchema* schema() {
    static const SecretSchema s = [] {
        SecretSchema v{};
        v.name = BRENVIX_SERVICE_NAME;
        v.flags = SECRET_SCHEMA_NONE;
        v.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        v.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        v.attributes[2] = {nullptr, SecretSchemaAttributeType(0)};
        return v;
    }();
    return &s;
}

// The text of a GLib error, which is freed. libsecret's messages name the
// failure, never the secret.
QString takeError(GError* error) {
    if (!error)
        return QStringLiteral("unknown error of the Secret Service");
    QString text = QString::fromUtf8(error->message);
    g_error_free(error);
    return text;
}

// Why the service could not answer, as a read's outcome; the error is
// freed. A call the bus gave up waiting for is told apart: the service may
// be waiting for its password, and a later call may be answered.
SecretRead unavailableRead(GError* error) {
    const bool timedOut = error && (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
                                    g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMEOUT) ||
                                    g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMED_OUT));
    return SecretRead::unavailable(takeError(error), timedOut);
}

struct ServiceRef {
    SecretService* p = nullptr;
    ~ServiceRef() {
        if (p)
            g_object_unref(p);
    }
};

// What a found item holds: its bytes, unless its keyring stayed locked or its
// secret could not be loaded.
SecretRead itemRead(SecretItem* item) {
    if (secret_item_get_locked(item))
        return SecretRead::unavailable(QStringLiteral("the keyring holding the item is locked"));
    SecretValue* value = secret_item_get_secret(item);
    if (!value)
        return SecretRead::unavailable(QStringLiteral("the item could not be unlocked or read"));
    gsize length = 0;
    const gchar* data = secret_value_get(value, &length);
    SecretRead result = SecretRead::found(QByteArray(data, qsizetype(length)));
    secret_value_unref(value);
    return result;
}

bool hasPrefixOf(const QString& account, const std::vector<QString>& prefixes) {
    return std::ranges::any_of(prefixes, [&](const QString& p) { return account.startsWith(p); });
}

// The items named `accounts`, and those whose names begin with one of
// `prefixes`, read in one search of every item of the service (unlocking as
// a read does) and one load of the secrets of those asked for: each answers
// as a read of it alone would. Under the empty name, what a read of a name
// with one of the prefixes that the search did not find answers (missing,
// or why the service could not answer). When the service cannot answer,
// none of them is known.
std::map<QString, SecretRead> readTogether(const std::vector<QString>& accounts,
                                           const std::vector<QString>& prefixes = {}) {
    std::map<QString, SecretRead> out;
    const auto everyOne = [&](const SecretRead& r) {
        for (const QString& a : accounts)
            out[a] = r;
        if (!prefixes.empty())
            out[QString()] = r;
        return out;
    };
    GError* error = nullptr;
    ServiceRef service{secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error)};
    if (!service.p)
        return everyOne(unavailableRead(error));
    GHashTable* attributes = secret_attributes_build(schema(), "service", BRENVIX_SERVICE_NAME, nullptr);
    GList* items = secret_service_search_sync(service.p, schema(), attributes,
                                              SecretSearchFlags(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK), nullptr,
                                              &error);
    g_hash_table_unref(attributes);
    if (error) {
        g_list_free_full(items, g_object_unref);
        return everyOne(unavailableRead(error));
    }
    // The first item of each name asked for, as a search of the name finds.
    std::map<QString, SecretItem*> named;
    GList* asked = nullptr;
    for (GList* l = items; l; l = l->next) {
        auto* item = static_cast<SecretItem*>(l->data);
        GHashTable* itemAttributes = secret_item_get_attributes(item);
        const auto* account = static_cast<const char*>(g_hash_table_lookup(itemAttributes, "account"));
        const QString name = account ? QString::fromUtf8(account) : QString();
        g_hash_table_unref(itemAttributes);
        if (!account || named.count(name) ||
            (std::find(accounts.begin(), accounts.end(), name) == accounts.end() && !hasPrefixOf(name, prefixes)))
            continue;
        named[name] = item;
        asked = g_list_prepend(asked, item);
    }
    if (asked) {
        secret_item_load_secrets_sync(asked, nullptr, &error);
        g_list_free(asked);
    }
    if (error) {
        g_list_free_full(items, g_object_unref);
        return everyOne(unavailableRead(error));
    }
    for (const QString& a : accounts) {
        const auto it = named.find(a);
        out[a] = it == named.end() ? SecretRead::missing() : itemRead(it->second);
    }
    if (!prefixes.empty()) {
        for (const auto& [name, item] : named)
            if (!out.count(name))
                out[name] = itemRead(item);
        out[QString()] = SecretRead::missing();
    }
    g_list_free_full(items, g_object_unref);
    return out;
}

} // namespace

namespace {

using SteadyClock = std::chrono::steady_clock;

std::chrono::milliseconds millisecondsOf(double seconds) {
    return std::chrono::milliseconds(qint64(seconds * 1000));
}

// The worker: one thread, kept for the run and never waited for, so that a
// call held by a prompt neither keeps the program from ending nor runs
// beside another call.
QThreadPool& worker() {
    static QThreadPool* pool = [] {
        // Before the worker first reaches GIO's bus types, beside the start's
        // other threads.
        readyGioTypes();
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

// When the worker's call under way began (steady milliseconds), 0 when it is
// idle.
std::atomic<qint64> g_busySince{0};

qint64 steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count();
}

// Whether the worker is held by a call that has outlasted the main thread's
// wait: a call handed to it now would not be answered in time either.
bool workerHeld() {
    const qint64 since = g_busySince.load();
    return since != 0 &&
           steadyMilliseconds() - since > millisecondsOf(LibsecretStore::mainThreadWaitSeconds).count();
}

// `work` on the worker, awaited.
template <class T> QCoro::Task<T> onSecretWorker(std::function<T()> work) {
    auto result = std::make_shared<std::optional<T>>();
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> done = promise->future();
    promise->start();
    runOnSecretWorker([promise, result, work = std::move(work)] {
        result->emplace(work());
        promise->finish();
    });
    co_await done;
    co_return std::move(**result);
}

// What a call handed to the worker by the main thread came to.
template <class T> struct Waited {
    std::optional<T> answer; // none when the worker did not answer in time
    bool begun = false;      // the worker had begun the call by then
};

// `work` on the worker, waited for at most the main thread's wait. A call
// not begun by then is never made.
template <class T> Waited<T> onWorkerWithin(std::function<T()> work) {
    if (workerHeld())
        return {};
    struct Shared {
        std::mutex mutex;
        std::condition_variable answered;
        std::optional<T> answer;
        bool abandoned = false;
        bool begun = false;
    };
    auto shared = std::make_shared<Shared>();
    runOnSecretWorker([shared, work = std::move(work)] {
        {
            const std::lock_guard lock(shared->mutex);
            if (shared->abandoned)
                return;
            shared->begun = true;
        }
        T answer = work();
        {
            const std::lock_guard lock(shared->mutex);
            shared->answer = std::move(answer);
        }
        shared->answered.notify_all();
    });
    std::unique_lock lock(shared->mutex);
    shared->answered.wait_for(lock, millisecondsOf(LibsecretStore::mainThreadWaitSeconds),
                              [&] { return shared->answer.has_value(); });
    if (shared->answer)
        return {std::move(shared->answer), true};
    shared->abandoned = true;
    return {std::nullopt, shared->begun};
}

const QString kNoAnswer = QStringLiteral("the keyring did not answer in time (it may be waiting for its password)");

QString changeNotMade(bool begun) {
    return begun ? kNoAnswer + QStringLiteral("; the change may still be made once it answers") : kNoAnswer;
}

} // namespace

bool onMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void runOnSecretWorker(std::function<void()> work) {
    worker().start([work = std::move(work)] {
        g_busySince.store(std::max<qint64>(steadyMilliseconds(), 1));
        work();
        g_busySince.store(0);
    });
}

// What was read ahead: the names still to be answered from it, and the
// search, under way or done.
struct LibsecretStore::Ahead {
    std::mutex mutex;
    std::set<QString> names;
    // Every name with one of these prefixes is answered from the search
    // too, once: `prefixedTaken` holds those answered or changed since.
    std::vector<QString> prefixes;
    std::set<QString> prefixedTaken;
    bool prefixesOpen = false;
    // The names the main thread stopped waiting for: the search's answers
    // for them are kept for a later read of them together.
    std::set<QString> givenUp;
    std::shared_future<std::map<QString, SecretRead>> search;
    std::map<QString, SecretRead> reads;
    // When the main thread stops waiting for the search: set by its first
    // wait, so that the start's reads together wait once.
    std::optional<SteadyClock::time_point> mainGivesUpAt;

    bool searchDone() const {
        return search.valid() && search.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // Under the mutex: the search's answers, once it is over.
    void settle() {
        if (searchDone()) {
            reads = search.get();
            search = {};
        }
    }
    // Under the mutex: the search's answer for `account`, taken out of it.
    std::optional<SecretRead> settledRead(const QString& account) {
        settle();
        const auto it = reads.find(account);
        if (it == reads.end()) {
            // A name of a prefix that the search did not find.
            const auto others = reads.find(QString());
            if (!account.isEmpty() && others != reads.end() && hasPrefixOf(account, prefixes))
                return others->second;
            return std::nullopt;
        }
        SecretRead read = std::move(it->second);
        reads.erase(it);
        return read;
    }
    // Under the mutex: whether `account` is still to be answered from the
    // search, which it then no longer is.
    bool takeName(const QString& account) {
        if (names.erase(account))
            return true;
        return prefixesOpen && !account.isEmpty() && hasPrefixOf(account, prefixes) &&
               prefixedTaken.insert(account).second;
    }
    std::optional<SecretRead> take(const QString& account) {
        std::unique_lock lock(mutex);
        if (!takeName(account))
            return std::nullopt;
        // Waited for without the lock, which the other threads' reads and
        // writes take meanwhile.
        if (const std::shared_future<std::map<QString, SecretRead>> pending = search; pending.valid()) {
            if (onMainThread()) {
                // The keyring answers over the session bus: when that held
                // its calls as the program started, nothing is waited for.
                if (!mainGivesUpAt)
                    mainGivesUpAt = SteadyClock::now() + (desktopBus::answers().bus == BusAnswer::held
                                                              ? SteadyClock::duration::zero()
                                                              : millisecondsOf(readAheadWaitSeconds));
                const SteadyClock::time_point until = *mainGivesUpAt;
                lock.unlock();
                if (pending.wait_until(until) != std::future_status::ready) {
                    lock.lock();
                    givenUp.insert(account);
                    return SecretRead::unavailable(kNoAnswer);
                }
            } else {
                lock.unlock();
                pending.wait();
            }
            lock.lock();
        }
        return settledRead(account);
    }
    // Off the main thread: the search's answer for a name the main thread
    // stopped waiting for.
    std::optional<SecretRead> takeGivenUp(const QString& account) {
        std::unique_lock lock(mutex);
        if (!givenUp.erase(account))
            return std::nullopt;
        if (const std::shared_future<std::map<QString, SecretRead>> pending = search; pending.valid()) {
            lock.unlock();
            pending.wait();
            lock.lock();
        }
        return settledRead(account);
    }
    void drop(const QString& account) {
        const std::lock_guard lock(mutex);
        settle();
        names.erase(account);
        if (hasPrefixOf(account, prefixes))
            prefixedTaken.insert(account);
        givenUp.erase(account);
        reads.erase(account);
    }
    void dropAll() {
        const std::lock_guard lock(mutex);
        settle();
        names.clear();
        prefixesOpen = false;
        // What the main thread gave up on keeps its answer, and the answer
        // of its prefixes.
        std::erase_if(reads, [&](const auto& read) {
            return !givenUp.contains(read.first) && !(read.first.isEmpty() && !givenUp.empty());
        });
    }
    // Every item is gone: nothing read ahead answers a read any more, also
    // what the main thread gave up on.
    void forgetAll() {
        const std::lock_guard lock(mutex);
        names.clear();
        prefixes.clear();
        prefixedTaken.clear();
        prefixesOpen = false;
        givenUp.clear();
        reads.clear();
    }
};

LibsecretStore::LibsecretStore() : ahead_(std::make_unique<Ahead>()) {}

LibsecretStore::~LibsecretStore() = default;

void LibsecretStore::readAhead(const std::vector<QString>& accounts, const std::vector<QString>& prefixes) {
    const std::lock_guard lock(ahead_->mutex);
    ahead_->settle();
    ahead_->names.insert(accounts.begin(), accounts.end());
    ahead_->prefixes = prefixes;
    ahead_->prefixedTaken.clear();
    ahead_->prefixesOpen = !prefixes.empty();
    // On the worker, before any call handed to it later: a write or a
    // removal never runs beside the search.
    auto promise = std::make_shared<std::promise<std::map<QString, SecretRead>>>();
    ahead_->search = promise->get_future().share();
    runOnSecretWorker([promise, accounts, prefixes] { promise->set_value(readTogether(accounts, prefixes)); });
}

void LibsecretStore::dropReadAhead() {
    ahead_->dropAll();
}

SecretRead LibsecretStore::read(const QString& account) {
    if (std::optional<SecretRead> ahead = ahead_->take(account))
        return std::move(*ahead);
    if (!onMainThread())
        return readNow(account);
    Waited<SecretRead> waited = onWorkerWithin<SecretRead>([this, account] { return readNow(account); });
    return waited.answer ? std::move(*waited.answer) : SecretRead::unavailable(kNoAnswer);
}

namespace {
// A change made on the caller's thread off the main thread, else on the
// worker within the main thread's wait; its error text where asked for.
bool changeFrom(std::function<SecretChange()> change, QString* errorText) {
    SecretChange done;
    if (!onMainThread()) {
        done = change();
    } else {
        Waited<SecretChange> waited = onWorkerWithin<SecretChange>(std::move(change));
        done = waited.answer ? std::move(*waited.answer) : std::unexpected(changeNotMade(waited.begun));
    }
    if (!done)
        setError(errorText, done.error());
    return done.has_value();
}
} // namespace

bool LibsecretStore::write(const QString& account, QByteArrayView value, QString* errorText) {
    ahead_->drop(account);
    return changeFrom([this, account, bytes = value.toByteArray()] { return writeNow(account, bytes); }, errorText);
}

bool LibsecretStore::remove(const QString& account, QString* errorText) {
    ahead_->drop(account);
    return changeFrom([this, account] { return removeNow(account); }, errorText);
}

bool LibsecretStore::removeAll(QString* errorText) {
    ahead_->forgetAll();
    return changeFrom([this] { return removeAllNow(); }, errorText);
}

QCoro::Task<SecretRead> LibsecretStore::readLater(QString account) {
    return onSecretWorker<SecretRead>([this, account] {
        if (std::optional<SecretRead> ahead = ahead_->take(account))
            return std::move(*ahead);
        return readNow(account);
    });
}

// What was read ahead of an item is older than a change of it from the
// moment the change is handed over, not only once it lands: a read asked
// meanwhile waits for the change on the worker instead.
QCoro::Task<SecretChange> LibsecretStore::writeLater(QString account, QByteArray value) {
    ahead_->drop(account);
    return onSecretWorker<SecretChange>([this, account, value] { return writeNow(account, value); });
}

QCoro::Task<SecretChange> LibsecretStore::removeLater(QString account) {
    ahead_->drop(account);
    return onSecretWorker<SecretChange>([this, account] { return removeNow(account); });
}

QCoro::Task<SecretChange> LibsecretStore::removeAllLater() {
    ahead_->forgetAll();
    return onSecretWorker<SecretChange>([this] { return removeAllNow(); });
}

QCoro::Task<std::map<QString, SecretRead>> LibsecretStore::readTogetherLater(std::vector<QString> accounts) {
    return onSecretWorker<std::map<QString, SecretRead>>([this, accounts] {
        // What the start's search answered after the main thread stopped
        // waiting for it; the rest asked together.
        std::map<QString, SecretRead> out;
        std::vector<QString> rest;
        for (const QString& account : accounts) {
            if (std::optional<SecretRead> late = ahead_->takeGivenUp(account))
                out[account] = std::move(*late);
            else
                rest.push_back(account);
        }
        if (!rest.empty())
            out.merge(readTogether(rest));
        return out;
    });
}

QCoro::Task<> LibsecretStore::changesLanded() {
    QCoro::Task<bool> reached = onSecretWorker<bool>([] { return true; });
    co_await std::move(reached);
}

SecretRead LibsecretStore::readNow(const QString& account) {
    GError* error = nullptr;
    ServiceRef service{secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error)};
    if (!service.p)
        return unavailableRead(error);

    const QByteArray acc = account.toUtf8();
    GHashTable* attributes =
        secret_attributes_build(schema(), "service", BRENVIX_SERVICE_NAME, "account", acc.constData(), nullptr);
    // Searching (rather than libsecret's plain lookup) tells a locked item
    // from no item: a plain lookup whose unlock is refused answers "none",
    // which would look like a missing secret and invite replacing it.
    GList* items = secret_service_search_sync(service.p, schema(), attributes,
                                              SecretSearchFlags(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS),
                                              nullptr, &error);
    g_hash_table_unref(attributes);
    if (error) {
        g_list_free_full(items, g_object_unref);
        return unavailableRead(error);
    }
    if (!items)
        return SecretRead::missing();

    const SecretRead result = itemRead(static_cast<SecretItem*>(items->data));
    g_list_free_full(items, g_object_unref);
    return result;
}

SecretChange LibsecretStore::writeNow(const QString& account, QByteArrayView value) {
    ahead_->drop(account);
    const QByteArray acc = account.toUtf8();
    // Storing an item whose attributes match an existing one replaces it in
    // one step on the service's side.
    SecretValue* secret = secret_value_new(value.isEmpty() ? "" : value.data(), gssize(value.size()), "text/plain");
    GError* error = nullptr;
    const gboolean ok =
        secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, acc.constData(), secret, nullptr, &error,
                                          "service", BRENVIX_SERVICE_NAME, "account", acc.constData(), nullptr);
    secret_value_unref(secret);
    if (!ok || error)
        return std::unexpected(takeError(error));
    return {};
}

SecretChange LibsecretStore::removeNow(const QString& account) {
    ahead_->drop(account);
    const QByteArray acc = account.toUtf8();
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "service", BRENVIX_SERVICE_NAME, "account", acc.constData(),
                               nullptr);
    if (error)
        return std::unexpected(takeError(error));
    return {};
}

SecretChange LibsecretStore::removeAllNow() {
    ahead_->forgetAll();
    // Each call removes what matches; it answers false once nothing did. The
    // bound keeps a service that keeps answering true from holding us here.
    for (int i = 0; i < 1000; ++i) {
        GError* error = nullptr;
        const gboolean removed =
            secret_password_clear_sync(schema(), nullptr, &error, "service", BRENVIX_SERVICE_NAME, nullptr);
        if (error)
            return std::unexpected(takeError(error));
        if (!removed)
            return {};
    }
    return std::unexpected(QStringLiteral("items of the service kept coming back"));
}

namespace {
std::atomic<SecretStore*> g_testStore{nullptr};

// Never destroyed: the read ahead's thread and the worker may still be in a
// call as the process ends.
LibsecretStore& systemStore() {
    static LibsecretStore* store = new LibsecretStore;
    return *store;
}
} // namespace

QCoro::Task<SecretRead> SecretStore::readLater(QString account) {
    co_return read(account);
}

QCoro::Task<SecretChange> SecretStore::writeLater(QString account, QByteArray value) {
    QString error;
    if (!write(account, value, &error))
        co_return std::unexpected(error);
    co_return SecretChange{};
}

QCoro::Task<SecretChange> SecretStore::removeLater(QString account) {
    QString error;
    if (!remove(account, &error))
        co_return std::unexpected(error);
    co_return SecretChange{};
}

QCoro::Task<SecretChange> SecretStore::removeAllLater() {
    QString error;
    if (!removeAll(&error))
        co_return std::unexpected(error);
    co_return SecretChange{};
}

QCoro::Task<std::map<QString, SecretRead>> SecretStore::readTogetherLater(std::vector<QString> accounts) {
    std::map<QString, SecretRead> out;
    for (const QString& account : accounts)
        out[account] = read(account);
    co_return out;
}

QCoro::Task<> SecretStore::changesLanded() {
    co_return;
}

bool secretCallsMayWait() {
    return !g_testStore.load(std::memory_order_acquire);
}

SecretStore& secretStore() {
    if (SecretStore* s = g_testStore.load(std::memory_order_acquire))
        return *s;
    return systemStore();
}

void readSecretsAhead(const std::vector<QString>& accounts, const std::vector<QString>& prefixes) {
    if (!g_testStore.load(std::memory_order_acquire))
        systemStore().readAhead(accounts, prefixes);
}

void dropSecretsReadAhead() {
    if (!g_testStore.load(std::memory_order_acquire))
        systemStore().dropReadAhead();
}

void setSecretStoreForTesting(SecretStore* store) {
    g_testStore.store(store, std::memory_order_release);
}

} // namespace brx

#include "platform/SecretStore.h"

#include "BuildConfig.h"
#include "platform/ErrorText.h"

#include <algorithm>
#include <atomic>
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

// The items named `accounts`, read in one search of every item of the
// service (unlocking as a read does) and one load of the secrets of those
// asked for: each answers as a read of it alone would. When the service
// cannot answer, none of them is known.
std::map<QString, SecretRead> readTogether(const std::vector<QString>& accounts) {
    std::map<QString, SecretRead> out;
    const auto everyOne = [&](const SecretRead& r) {
        for (const QString& a : accounts)
            out[a] = r;
        return out;
    };
    GError* error = nullptr;
    ServiceRef service{secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error)};
    if (!service.p)
        return everyOne(SecretRead::unavailable(takeError(error)));
    GHashTable* attributes = secret_attributes_build(schema(), "service", BRENVIX_SERVICE_NAME, nullptr);
    GList* items = secret_service_search_sync(service.p, schema(), attributes,
                                              SecretSearchFlags(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK), nullptr,
                                              &error);
    g_hash_table_unref(attributes);
    if (error) {
        g_list_free_full(items, g_object_unref);
        return everyOne(SecretRead::unavailable(takeError(error)));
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
        if (!account || named.count(name) || std::find(accounts.begin(), accounts.end(), name) == accounts.end())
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
        return everyOne(SecretRead::unavailable(takeError(error)));
    }
    for (const QString& a : accounts) {
        const auto it = named.find(a);
        out[a] = it == named.end() ? SecretRead::missing() : itemRead(it->second);
    }
    g_list_free_full(items, g_object_unref);
    return out;
}

} // namespace

// What was read ahead: the names still to be answered from it, and the
// search, under way or done.
struct LibsecretStore::Ahead {
    std::mutex mutex;
    std::set<QString> names;
    std::future<std::map<QString, SecretRead>> search;
    std::map<QString, SecretRead> reads;

    // Under the mutex: the search's answers, once it is over.
    void settle() {
        if (search.valid())
            reads = search.get();
    }
    std::optional<SecretRead> take(const QString& account) {
        const std::lock_guard lock(mutex);
        if (!names.erase(account))
            return std::nullopt;
        settle();
        const auto it = reads.find(account);
        if (it == reads.end())
            return std::nullopt;
        SecretRead read = std::move(it->second);
        reads.erase(it);
        return read;
    }
    void drop(const QString& account) {
        const std::lock_guard lock(mutex);
        settle();
        names.erase(account);
        reads.erase(account);
    }
    void dropAll() {
        const std::lock_guard lock(mutex);
        settle();
        names.clear();
        reads.clear();
    }
};

LibsecretStore::LibsecretStore() : ahead_(std::make_unique<Ahead>()) {}

LibsecretStore::~LibsecretStore() = default;

void LibsecretStore::readAhead(const std::vector<QString>& accounts) {
    const std::lock_guard lock(ahead_->mutex);
    ahead_->settle();
    ahead_->names.insert(accounts.begin(), accounts.end());
    ahead_->search = std::async(std::launch::async, readTogether, accounts);
}

void LibsecretStore::dropReadAhead() {
    ahead_->dropAll();
}

SecretRead LibsecretStore::read(const QString& account) {
    if (std::optional<SecretRead> ahead = ahead_->take(account))
        return std::move(*ahead);
    GError* error = nullptr;
    ServiceRef service{secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error)};
    if (!service.p)
        return SecretRead::unavailable(takeError(error));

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
        return SecretRead::unavailable(takeError(error));
    }
    if (!items)
        return SecretRead::missing();

    const SecretRead result = itemRead(static_cast<SecretItem*>(items->data));
    g_list_free_full(items, g_object_unref);
    return result;
}

bool LibsecretStore::write(const QString& account, QByteArrayView value, QString* errorText) {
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
    if (!ok || error) {
        setError(errorText, takeError(error));
        return false;
    }
    return true;
}

bool LibsecretStore::remove(const QString& account, QString* errorText) {
    ahead_->drop(account);
    const QByteArray acc = account.toUtf8();
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "service", BRENVIX_SERVICE_NAME, "account", acc.constData(),
                               nullptr);
    if (error) {
        setError(errorText, takeError(error));
        return false;
    }
    return true;
}

bool LibsecretStore::removeAll(QString* errorText) {
    ahead_->dropAll();
    // Each call removes what matches; it answers false once nothing did. The
    // bound keeps a service that keeps answering true from holding us here.
    for (int i = 0; i < 1000; ++i) {
        GError* error = nullptr;
        const gboolean removed =
            secret_password_clear_sync(schema(), nullptr, &error, "service", BRENVIX_SERVICE_NAME, nullptr);
        if (error) {
            setError(errorText, takeError(error));
            return false;
        }
        if (!removed)
            return true;
    }
    setError(errorText, QStringLiteral("items of the service kept coming back"));
    return false;
}

namespace {
std::atomic<SecretStore*> g_testStore{nullptr};

LibsecretStore& systemStore() {
    static LibsecretStore store;
    return store;
}
} // namespace

SecretStore& secretStore() {
    if (SecretStore* s = g_testStore.load(std::memory_order_acquire))
        return *s;
    return systemStore();
}

void readSecretsAhead(const std::vector<QString>& accounts) {
    if (!g_testStore.load(std::memory_order_acquire))
        systemStore().readAhead(accounts);
}

void dropSecretsReadAhead() {
    if (!g_testStore.load(std::memory_order_acquire))
        systemStore().dropReadAhead();
}

void setSecretStoreForTesting(SecretStore* store) {
    g_testStore.store(store, std::memory_order_release);
}

} // namespace brx

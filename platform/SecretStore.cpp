#include "platform/SecretStore.h"

#include "BuildConfig.h"
#include "platform/ErrorText.h"

#include <atomic>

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

} // namespace

SecretRead LibsecretStore::read(const QString& account) {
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

    SecretRead result;
    auto* item = static_cast<SecretItem*>(items->data);
    if (secret_item_get_locked(item)) {
        result = SecretRead::unavailable(QStringLiteral("the keyring holding the item is locked"));
    } else if (SecretValue* value = secret_item_get_secret(item)) {
        gsize length = 0;
        const gchar* data = secret_value_get(value, &length);
        result = SecretRead::found(QByteArray(data, qsizetype(length)));
        secret_value_unref(value);
    } else {
        result = SecretRead::unavailable(QStringLiteral("the item could not be unlocked or read"));
    }
    g_list_free_full(items, g_object_unref);
    return result;
}

bool LibsecretStore::write(const QString& account, QByteArrayView value, QString* errorText) {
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
}

SecretStore& secretStore() {
    if (SecretStore* s = g_testStore.load(std::memory_order_acquire))
        return *s;
    static LibsecretStore store;
    return store;
}

void setSecretStoreForTesting(SecretStore* store) {
    g_testStore.store(store, std::memory_order_release);
}

} // namespace brx

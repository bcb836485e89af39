// The desktop keyring's client library (libsecret), loaded when the program
// first reads or writes a secret. Its functions that take the attributes as
// arguments are built, as the library builds them, on the forms that take a
// table of them.

#include "platform/lazy/LazyLibrary.h"

#include <cstdarg>

// GLib's headers name struct fields `signals`, which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace {

constexpr const char* kLibsecret = "libsecret-1.so.0";

// Tells a caller that asked for errors that the library is missing: a call
// that cannot be made fails with an error, never as if it found nothing.
void unavailable(GError** error) {
    g_set_error_literal(error, g_quark_from_static_string("brenvix-libraries"), 0,
                        "the keyring's library (libsecret) can't be loaded");
}

// The attributes in `va`, as a table (null when the library cannot be
// loaded).
GHashTable* attributesAfter(const SecretSchema* schema, va_list va) {
    static const auto build =
        brx::lazy::function<decltype(&secret_attributes_buildv)>(kLibsecret, "secret_attributes_buildv");
    return build ? build(schema, va) : nullptr;
}

// Runs `call` on `attributes`, which are then freed; fails with an error
// when the library (the table or the function `call` uses) is missing.
template <typename Call>
gboolean onAttributes(GHashTable* attributes, bool found, GError** error, Call call) {
    if (!attributes || !found) {
        unavailable(error);
        if (attributes) g_hash_table_unref(attributes);
        return FALSE;
    }
    const gboolean done = call(attributes);
    g_hash_table_unref(attributes);
    return done;
}

} // namespace

BRX_LAZY GHashTable* secret_attributes_build(const SecretSchema* schema, ...) {
    va_list va;
    va_start(va, schema);
    GHashTable* attributes = attributesAfter(schema, va);
    va_end(va);
    return attributes;
}

BRX_LAZY gboolean secret_password_store_binary_sync(const SecretSchema* schema, const gchar* collection,
                                                    const gchar* label, SecretValue* value,
                                                    GCancellable* cancellable, GError** error, ...) {
    static const auto store = brx::lazy::function<decltype(&secret_password_storev_binary_sync)>(
        kLibsecret, "secret_password_storev_binary_sync");
    va_list va;
    va_start(va, error);
    GHashTable* attributes = attributesAfter(schema, va);
    va_end(va);
    return onAttributes(attributes, store != nullptr, error, [&](GHashTable* table) {
        return store(schema, table, collection, label, value, cancellable, error);
    });
}

BRX_LAZY gboolean secret_password_clear_sync(const SecretSchema* schema, GCancellable* cancellable,
                                             GError** error, ...) {
    static const auto clear = brx::lazy::function<decltype(&secret_password_clearv_sync)>(
        kLibsecret, "secret_password_clearv_sync");
    va_list va;
    va_start(va, error);
    GHashTable* attributes = attributesAfter(schema, va);
    va_end(va);
    return onAttributes(attributes, clear != nullptr, error,
                        [&](GHashTable* table) { return clear(schema, table, cancellable, error); });
}

BRX_LAZY SecretService* secret_service_get_sync(SecretServiceFlags flags, GCancellable* cancellable,
                                                GError** error) {
    BRX_LAZY_CALL(kLibsecret, secret_service_get_sync, (unavailable(error), nullptr), flags, cancellable,
                  error);
}
BRX_LAZY GList* secret_service_search_sync(SecretService* service, const SecretSchema* schema,
                                           GHashTable* attributes, SecretSearchFlags flags,
                                           GCancellable* cancellable, GError** error) {
    BRX_LAZY_CALL(kLibsecret, secret_service_search_sync, (unavailable(error), nullptr), service, schema,
                  attributes, flags, cancellable, error);
}
BRX_LAZY gboolean secret_item_load_secrets_sync(GList* items, GCancellable* cancellable, GError** error) {
    BRX_LAZY_CALL(kLibsecret, secret_item_load_secrets_sync, (unavailable(error), FALSE), items, cancellable,
                  error);
}
BRX_LAZY GHashTable* secret_item_get_attributes(SecretItem* self) {
    BRX_LAZY_CALL(kLibsecret, secret_item_get_attributes, nullptr, self);
}
BRX_LAZY gboolean secret_item_get_locked(SecretItem* self) {
    BRX_LAZY_CALL(kLibsecret, secret_item_get_locked, TRUE, self);
}
BRX_LAZY SecretValue* secret_item_get_secret(SecretItem* self) {
    BRX_LAZY_CALL(kLibsecret, secret_item_get_secret, nullptr, self);
}
BRX_LAZY SecretValue* secret_value_new(const gchar* secret, gssize length, const gchar* content_type) {
    BRX_LAZY_CALL(kLibsecret, secret_value_new, nullptr, secret, length, content_type);
}
BRX_LAZY const gchar* secret_value_get(SecretValue* value, gsize* length) {
    BRX_LAZY_CALL(kLibsecret, secret_value_get, nullptr, value, length);
}
BRX_LAZY void secret_value_unref(gpointer value) {
    BRX_LAZY_CALL(kLibsecret, secret_value_unref, void(), value);
}

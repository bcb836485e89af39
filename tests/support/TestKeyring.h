#pragma once

// Helpers of the tests that run against a real Secret Service (GNOME
// Keyring) through tests/run-with-keyring.sh.

#include <QByteArray>
#include <QtGlobal>

#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace brx::test {

// True only inside the keyring of tests/run-with-keyring.sh: the tests act
// only there, so the user's own keyring is never touched.
inline bool inTestKeyring() {
    const QByteArray bus = qgetenv("BRENVIX_KEYRING_TEST_BUS");
    return !bus.isEmpty() && bus == qgetenv("DBUS_SESSION_BUS_ADDRESS");
}

// Locks the default collection (the login keyring); true when it is locked.
inline bool lockDefaultKeyring() {
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, nullptr);
    if (!service)
        return false;
    SecretCollection* login =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, nullptr);
    bool locked = false;
    if (login) {
        GList* objects = g_list_append(nullptr, login);
        secret_service_lock_sync(service, objects, nullptr, nullptr, nullptr);
        g_list_free(objects);
        locked = secret_collection_get_locked(login);
        g_object_unref(login);
    }
    g_object_unref(service);
    return locked;
}

} // namespace brx::test

#pragma once

// Helpers of the tests that run against a real Secret Service (GNOME
// Keyring) through tests/run-with-keyring.sh.

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstring>
#include <gtest/gtest.h>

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

// Runs this program again with a test filter and a changed environment;
// `throughScript` starts it in a fresh keyring of its own.
inline void runKeyringChild(const QString& filter, const QProcessEnvironment& env, bool throughScript) {
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("--gtest_filter=") + filter};
    if (throughScript) {
        args.prepend(QCoreApplication::applicationFilePath());
        child.start(qEnvironmentVariable("BRENVIX_KEYRING_SCRIPT"), args);
    } else {
        child.start(QCoreApplication::applicationFilePath(), args);
    }
    ASSERT_TRUE(child.waitForFinished(60000)) << "child did not finish";
    const QByteArray out = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test.")) << out.toStdString();
}

// The password tests/run-with-keyring.sh unlocks the login keyring with.
inline constexpr const char* kTestKeyringPassword = "brenvix-test-keyring";

// Unlocks the login keyring with `password`, as the desktop's login does,
// without a prompt (GNOME Keyring's own interface for that, over a plain
// session of this connection); true when it is unlocked.
inline bool unlockDefaultKeyring(const char* password = kTestKeyringPassword) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus)
        return false;
    const char* service = "org.freedesktop.secrets";
    const char* root = "/org/freedesktop/secrets";
    const char* login = "/org/freedesktop/secrets/collection/login";
    bool unlocked = false;
    GVariant* opened = g_dbus_connection_call_sync(
        bus, service, root, "org.freedesktop.Secret.Service", "OpenSession",
        g_variant_new("(sv)", "plain", g_variant_new_string("")), G_VARIANT_TYPE("(vo)"), G_DBUS_CALL_FLAGS_NONE,
        5000, nullptr, nullptr);
    if (opened) {
        const gchar* session = nullptr;
        GVariant* output = nullptr;
        g_variant_get(opened, "(v&o)", &output, &session);
        GVariant* secret = g_variant_new(
            "(o@ay@ays)", session, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
            g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, password, strlen(password), 1), "text/plain");
        GVariant* done = g_dbus_connection_call_sync(
            bus, service, root, "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
            "UnlockWithMasterPassword", g_variant_new("(o@(oayays))", login, secret), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (done)
            g_variant_unref(done);
        g_variant_unref(output);
        g_variant_unref(opened);
        GVariant* locked = g_dbus_connection_call_sync(
            bus, service, login, "org.freedesktop.DBus.Properties", "Get",
            g_variant_new("(ss)", "org.freedesktop.Secret.Collection", "Locked"), G_VARIANT_TYPE("(v)"),
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (locked) {
            GVariant* value = nullptr;
            g_variant_get(locked, "(v)", &value);
            unlocked = !g_variant_get_boolean(value);
            g_variant_unref(value);
            g_variant_unref(locked);
        }
    }
    g_object_unref(bus);
    return unlocked;
}

} // namespace brx::test

// The desktop's appearance from a settings portal of the test's own, served
// on a private bus (a dbus-daemon started for the test), and from GSettings
// in its memory backend: nothing reaches the user's desktop.
// GLib's headers name struct members "signals", which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include "platform/DesktopAppearance.h"

#include "tests/support/Async.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>

namespace brx {
namespace {

// The portal's Settings interface over a table of values; a key it lacks
// answers NotFound, as the real portal does.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

  public:
    std::map<std::pair<QString, QString>, QVariant> values;
    int reads = 0;

    void change(const QString& nameSpace, const QString& key, const QVariant& value) {
        values[{nameSpace, key}] = value;
        emit SettingChanged(nameSpace, key, QDBusVariant(value));
    }

  public slots:
    QDBusVariant ReadOne(const QString& nameSpace, const QString& key) {
        ++reads;
        const auto it = values.find({nameSpace, key});
        if (it == values.end()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such key"));
            return {};
        }
        return QDBusVariant(it->second);
    }

  signals:
    void SettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);
};

class DesktopAppearanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // GSettings reads its defaults, never the user's own settings.
        qputenv("GSETTINGS_BACKEND", "memory");
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is missing (scripts/install-deps installs it)";
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon.waitForStarted());
        ASSERT_TRUE(test::spinUntil([this] { return daemon.canReadLine(); }));
        const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
        portalSide = QDBusConnection::connectToBus(address, QStringLiteral("portal-side"));
        appSide = QDBusConnection::connectToBus(address, QStringLiteral("app-side"));
        ASSERT_TRUE(portalSide.isConnected() && appSide.isConnected());
    }
    void TearDown() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("portal-side"));
        QDBusConnection::disconnectFromBus(QStringLiteral("app-side"));
        daemon.kill();
        daemon.waitForFinished();
    }
    void servePortal() {
        ASSERT_TRUE(portalSide.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(portalSide.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    QProcess daemon;
    QDBusConnection portalSide{QString()};
    QDBusConnection appSide{QString()};
    FakePortal portal;
};

TEST_F(DesktopAppearanceTest, FollowsThePortal) {
    portal.values[{QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme")}] = 1u;
    portal.values[{QStringLiteral("org.gnome.desktop.a11y.interface"), QStringLiteral("high-contrast")}] = false;
    portal.values[{QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations")}] = false;
    portal.values[{QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("text-scaling-factor")}] = 1.25;
    servePortal();

    DesktopAppearance appearance(appSide);
    int changes = 0;
    QObject::connect(&appearance, &AppearanceSource::changed, [&] { ++changes; });
    ASSERT_TRUE(test::spinUntil([&] { return portal.reads == 7 && appearance.settings().dark; }));
    ASSERT_TRUE(test::spinUntil([&] { return appearance.settings().reduceMotion; }));
    EXPECT_FALSE(appearance.settings().highContrast);
    EXPECT_FALSE(appearance.settings().reduceTransparency);
    ASSERT_TRUE(test::spinUntil([&] { return appearance.settings().textScaling == 1.25; }));

    // 2 is "prefer light"; 0 "no preference" is light too.
    const int before = changes;
    portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 2u);
    ASSERT_TRUE(test::spinUntil([&] { return !appearance.settings().dark; }));
    EXPECT_EQ(changes, before + 1);

    portal.change(QStringLiteral("org.gnome.desktop.a11y.interface"), QStringLiteral("high-contrast"), true);
    ASSERT_TRUE(test::spinUntil([&] { return appearance.settings().highContrast; }));
    portal.change(QStringLiteral("org.gnome.desktop.a11y.interface"), QStringLiteral("high-contrast"), false);
    ASSERT_TRUE(test::spinUntil([&] { return !appearance.settings().highContrast; }));
    // The newer portal's own contrast key counts as well.
    portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"), 1u);
    ASSERT_TRUE(test::spinUntil([&] { return appearance.settings().highContrast; }));

    // Animations back on, but the newer portal's reduced motion asked for.
    portal.change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), true);
    ASSERT_TRUE(test::spinUntil([&] { return !appearance.settings().reduceMotion; }));
    portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("reduced-motion"), 1u);
    ASSERT_TRUE(test::spinUntil([&] { return appearance.settings().reduceMotion; }));

    // Larger text; a factor that is no size at all reads as the usual one.
    portal.change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("text-scaling-factor"), 1.5);
    ASSERT_TRUE(test::spinUntil([&] { return appearance.settings().textScaling == 1.5; }));
    portal.change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("text-scaling-factor"), 0.0);
    ASSERT_TRUE(test::spinUntil([&] { return appearance.settings().textScaling == 1; }));
}

TEST_F(DesktopAppearanceTest, AnotherSenderCannotChangeIt) {
    servePortal();
    DesktopAppearance appearance(appSide);
    ASSERT_TRUE(test::spinUntil([&] { return portal.reads == 7; }));
    // The same signal from a connection that does not own the portal's name.
    QDBusMessage spoof = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                    QStringLiteral("org.freedesktop.portal.Settings"),
                                                    QStringLiteral("SettingChanged"));
    spoof << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
          << QVariant::fromValue(QDBusVariant(1u));
    ASSERT_TRUE(appSide.send(spoof));
    QTest::qWait(200);
    EXPECT_FALSE(appearance.settings().dark);
}

// A GSettings schema of the desktop, when installed.
GSettings* desktopSettings(const char* schema) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* found = source ? g_settings_schema_source_lookup(source, schema, TRUE) : nullptr;
    if (!found)
        return nullptr;
    GSettings* settings = g_settings_new_full(found, nullptr, nullptr);
    g_settings_schema_unref(found);
    return settings;
}

TEST_F(DesktopAppearanceTest, WithoutAPortalGSettingsAnswers) {
    // No portal on the bus: the memory backend's defaults (no dark
    // preference, animations on, no high contrast), or nothing at all
    // without the schemas; either way the plain light look.
    DesktopAppearance appearance(appSide);
    QTest::qWait(200);
    EXPECT_EQ(appearance.settings(), AppearanceSettings{});

    GSettings* interface = desktopSettings("org.gnome.desktop.interface");
    GSettings* a11y = desktopSettings("org.gnome.desktop.a11y.interface");
    if (!interface || !a11y) {
        if (interface)
            g_object_unref(interface);
        if (a11y)
            g_object_unref(a11y);
        GTEST_SKIP() << "GNOME's settings schemas are not installed";
    }
    // The desktop's own changes are followed.
    g_settings_set_string(interface, "color-scheme", "prefer-dark");
    g_settings_set_boolean(interface, "enable-animations", FALSE);
    g_settings_set_boolean(a11y, "high-contrast", TRUE);
    g_settings_set_double(interface, "text-scaling-factor", 1.1);
    EXPECT_TRUE(test::spinUntil([&] {
        return appearance.settings() ==
               AppearanceSettings{.dark = true, .highContrast = true, .reduceMotion = true, .textScaling = 1.1};
    }));
    g_settings_reset(interface, "text-scaling-factor");
    g_settings_reset(interface, "color-scheme");
    g_settings_reset(interface, "enable-animations");
    g_settings_reset(a11y, "high-contrast");
    EXPECT_TRUE(test::spinUntil([&] { return appearance.settings() == AppearanceSettings{}; }));
    g_object_unref(interface);
    g_object_unref(a11y);
}

} // namespace
} // namespace brx

#include "DesktopAppearanceTest.moc"

// Words for the screen reader, heard as a screen reader hears them: a
// listener on the accessibility bus of a session bus of the test's own
// (registered with the registry, as Orca is) gets the notification showing,
// with its words, while the program has no window open. Runs as CTest's
// x11-accessibility (dbus-run-session, Qt's accessibility always on).
#include "platform/SpokenAnnouncement.h"

#include "tests/x11/AppWindowsX11.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QWindow>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::pumpUntil;

// Counts the showing notices of one sender on the accessibility bus.
class ShowingListener : public QObject {
    Q_OBJECT
  public:
    QStringList paths;
    QString sender;
  public slots:
    void stateChanged(const QDBusMessage& message) {
        const QVariantList args = message.arguments();
        if (args.size() >= 2 && args[0].toString() == QLatin1String("showing") && args[1].toInt() == 1)
        {
            paths << message.path();
            sender = message.service();
        }
    }
};

class SpokenAnnouncementX11 : public test::AppWindowsX11 {
  protected:
    void SetUp() override {
        AppWindowsX11::SetUp();
        if (IsSkipped()) return;
        if (qEnvironmentVariable("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != QLatin1String("1"))
            GTEST_SKIP() << "runs as x11-accessibility, with Qt's accessibility on";
    }
};

QVariant property(QDBusConnection bus, const QString& service, const QString& path, const QString& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.atspi.Accessible") << name;
    const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
    if (reply.arguments().isEmpty()) return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

TEST_F(SpokenAnnouncementX11, AScreenReaderHearsTheWordsWithNoWindowOpen) {
    // No window of the program is on screen (one an earlier test left is
    // hidden until the end).
    std::vector<QWindow*> hidden;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible()) {
            window->hide();
            hidden.push_back(window);
        }
    const auto showAgain = qScopeGuard([&] {
        for (QWindow* window : hidden) window->show();
    });
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                      QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusMessage address = QDBusConnection::sessionBus().call(ask, QDBus::Block, 5000);
    ASSERT_FALSE(address.arguments().isEmpty()) << "no accessibility bus";
    QDBusConnection bus = QDBusConnection::connectToBus(address.arguments().constFirst().toString(),
                                                        QStringLiteral("screen-reader"));
    ASSERT_TRUE(bus.isConnected());
    ShowingListener listener;
    ASSERT_TRUE(bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                            QStringLiteral("StateChanged"), &listener, SLOT(stateChanged(QDBusMessage))));
    QDBusMessage listen = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.atspi.Registry"),
                                                         QStringLiteral("/org/a11y/atspi/registry"),
                                                         QStringLiteral("org.a11y.atspi.Registry"),
                                                         QStringLiteral("RegisterEvent"));
    listen << QStringLiteral("object:state-changed:showing");
    ASSERT_EQ(bus.call(listen, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);

    // Qt hears of the new listener a moment later: until then it sends nothing.
    ASSERT_TRUE(pumpUntil([&] {
        announceToScreenReaders(QStringLiteral("Copied"));
        return !listener.paths.isEmpty();
    }, 8000)) << "the notification never showed on the bus";

    // What the screen reader reads of it, asked on a worker while the main
    // thread answers for the program.
    const QString path = listener.paths.constLast();
    const QString sender = listener.sender;
    std::future<std::pair<quint32, QString>> read = std::async(std::launch::async, [&] {
        QDBusConnection reader = QDBusConnection::connectToBus(address.arguments().constFirst().toString(),
                                                               QStringLiteral("screen-reader-reads"));
        QDBusMessage role = QDBusMessage::createMethodCall(sender, path,
                                                           QStringLiteral("org.a11y.atspi.Accessible"),
                                                           QStringLiteral("GetRole"));
        const QDBusMessage roleReply = reader.call(role, QDBus::Block, 2000);
        const quint32 number = roleReply.arguments().isEmpty() ? 0 : roleReply.arguments().constFirst().toUInt();
        return std::pair{number, property(reader, sender, path, QStringLiteral("Name")).toString()};
    });
    ASSERT_TRUE(pumpUntil([&] { return read.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 5000));
    const auto [role, name] = read.get();
    EXPECT_EQ(role, 101u) << "AT-SPI's notification role";
    EXPECT_EQ(name, QStringLiteral("Copied"));
    QDBusConnection::disconnectFromBus(QStringLiteral("screen-reader"));
    QDBusConnection::disconnectFromBus(QStringLiteral("screen-reader-reads"));
}

} // namespace
} // namespace brx

#include "SpokenAnnouncementX11Test.moc"

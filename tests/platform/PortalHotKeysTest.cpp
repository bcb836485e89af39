// The global hot keys through the desktop portal, against a fake portal on a
// private message bus that the test starts (dbus-daemon).
#include "platform/PortalHotKeys.h"
#include "ui/GlobalHotKey.h"
#include "tests/support/Async.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDBusMetaType>
#include <QEventLoop>
#include <QProcess>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

// A shortcut as the portal passes it: (sa{sv}).
struct TestShortcut {
    QString id;
    QVariantMap properties;
};

// The order of the fields here and in the reading operator is the wire format, so both must change
// together. They sit in the global namespace beside the type, where Qt's templates find them by
// argument-dependent lookup.
QDBusArgument& operator<<(QDBusArgument& arg, const TestShortcut& s) {
    arg.beginStructure();
    arg << s.id << s.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, TestShortcut& s) {
    arg.beginStructure();
    arg >> s.id >> s.properties;
    arg.endStructure();
    return arg;
}

Q_DECLARE_METATYPE(TestShortcut)

namespace brx {
namespace {

using namespace std::chrono_literals;

const QString kShortcutsService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kShortcutsPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

using test::spinUntil;

// The portal: answers the version, makes a session, and binds every shortcut
// asked for but those it refuses. Runs on a thread of its own, so that the
// app's one blocking call can be answered.
class FakeShortcutsPortal : public QDBusVirtualObject {
  public:
    explicit FakeShortcutsPortal(QStringList refused) : refused_(std::move(refused)) {}

    QString introspect(const QString&) const override { return {}; }

    // Answers in two steps, as portals do: the method reply carries only the path of a request
    // object, and the outcome follows as a Response signal sent from that path. It runs on the
    // portal's thread, so what the test also reads is touched under the mutex.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString method = message.member();
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") && method == u"Get") {
            // Properties.Get returns a variant, hence the QDBusVariant wrapper. The property's
            // name is not looked at: each Get is answered with 1.
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(uint(1)))));
            return true;
        }
        if (message.interface() != kShortcutsInterface || (method != u"CreateSession" && method != u"BindShortcuts"))
            return false;
        // The caller's unique name becomes a path element: ":1.5" loses its colon and turns into
        // "1_5". With the caller's handle_token "t" the request path then ends in
        // "/request/1_5/t", which the caller can work out, and listen on, before it makes the
        // call.
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        // The options are the last argument of both methods, though the methods take different
        // numbers of arguments.
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().constLast());
        const QString request = kShortcutsPath + QStringLiteral("/request/") + sender + QLatin1Char('/') +
                                options.value(QStringLiteral("handle_token")).toString();
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QVariantMap results;
        if (method == u"CreateSession") {
            // The lock ends with the branch, so nothing is sent while it is held.
            std::lock_guard lock(mutex);
            session = kShortcutsPath + QStringLiteral("/session/") + sender + QStringLiteral("/brenvix");
            results[QStringLiteral("session_handle")] = session;
        } else {
            // Holds what will be reported as bound. A refused shortcut still enters the asked
            // list, so that list shows the requests and not the outcome.
            QList<TestShortcut> kept;
            std::lock_guard lock(mutex);
            for (const TestShortcut& s : qdbus_cast<QList<TestShortcut>>(message.arguments().at(1))) {
                // An entry reads like "brenvix-1 CTRL+ALT+space": the id, a blank and the
                // preferred trigger.
                asked << s.id + QLatin1Char(' ') + s.properties.value(QStringLiteral("preferred_trigger")).toString();
                if (!refused_.contains(s.id))
                    kept << s;
            }
            // A refusal shows only as an id absent from this list; the response code below stays
            // 0, success, even when shortcuts were left out.
            results[QStringLiteral("shortcuts")] = QVariant::fromValue(kept);
        }
        QDBusMessage response = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                           QStringLiteral("Response"));
        response << uint(0) << results;
        connection.send(response);
        return true;
    }

    // Guards the asked list and the session path, which the portal's thread writes and the test's
    // thread reads. The refused ids need no lock, as they do not change after construction.
    std::mutex mutex;
    QStringList asked;
    QString session;

  private:
    QStringList refused_;
};

// A message bus of the test's own, and the fake portal on it.
class PortalHotKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both the structure and its list must be registered before the fake can read or send them
        // as D-Bus values.
        qDBusRegisterMetaType<TestShortcut>();
        qDBusRegisterMetaType<QList<TestShortcut>>();
        // Without forking, the bus stays this process's child, so TearDown can kill it. It prints
        // its address on standard output, where the first line is read below.
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000))
            GTEST_SKIP() << "dbus-daemon could not start: " << daemon.errorString().toStdString();
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        // The name "app" is how the tests hand this connection to usePortal() and how report()
        // finds it again.
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("app")));
        ASSERT_TRUE(client->isConnected());
    }
    // The portal's thread goes first, as it still has to unregister and disconnect; the bus is
    // killed only after both clients have left it. The thread is null in a test that never called
    // servePortal().
    void TearDown() override {
        if (portalThread) {
            portalThread->quit();
            portalThread->wait();
        }
        client.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("app"));
        daemon.kill();
        daemon.waitForFinished();
    }

    // Serves the portal, refusing `refused`, from a thread of its own.
    void servePortal(QStringList refused) {
        portal = std::make_unique<FakeShortcutsPortal>(std::move(refused));
        QSemaphore ready;
        // The semaphore is captured by reference, which holds because servePortal() does not
        // return before it is released.
        portalThread.reset(QThread::create([this, &ready] {
            QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("portal"));
            bus.registerVirtualObject(kShortcutsPath, portal.get());
            // The name is claimed after the object is registered, so whoever sees the service also
            // finds the object behind it.
            bus.registerService(kShortcutsService);
            ready.release();
            // Runs until the thread is told to quit.
            QEventLoop loop;
            // QThread::quit() from TearDown ends this loop too, since it exits the event loops
            // running on the thread; the lines after it are the thread's own clean-up.
            loop.exec();
            bus.unregisterObject(kShortcutsPath);
            // An object can be moved only from the thread it lives on, so the portal is handed
            // back here, before this thread ends. The fixture later destroys it on the main
            // thread.
            portal->moveToThread(QCoreApplication::instance()->thread());
            QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        }));
        // Its calls are delivered on the thread it lives on.
        portal->moveToThread(portalThread.get());
        portalThread->start();
        // Returning only now lets a test call usePortal() at once and find the service present.
        ready.acquire();
    }

    // The portal reports a press or release of `shortcut`, from `bus`.
    void report(const QString& connection, const QString& shortcut, bool pressed) {
        QString session;
        {
            std::lock_guard lock(portal->mutex);
            session = portal->session;
        }
        QDBusMessage signal = QDBusMessage::createSignal(kShortcutsPath, kShortcutsInterface,
                                                         pressed ? QStringLiteral("Activated")
                                                                 : QStringLiteral("Deactivated"));
        signal << QVariant::fromValue(QDBusObjectPath(session)) << shortcut << qulonglong(1) << QVariantMap();
        QDBusConnection(connection).send(signal);
    }

    QProcess daemon;
    QString address;
    std::unique_ptr<QDBusConnection> client;
    std::unique_ptr<FakeShortcutsPortal> portal;
    // Declared after the portal, so destroyed before it. TearDown must have waited for the thread
    // by then, because destroying a running QThread aborts the program.
    std::unique_ptr<QThread> portalThread;
};

TEST_F(PortalHotKeysTest, WithoutThePortalNoKeyIsRegistered) {
    GlobalHotKey keys;
    EXPECT_FALSE(keys.usePortal(QStringLiteral("app")));
    keys.registerKeys();
    EXPECT_FALSE(keys.handlerInstalled());
    EXPECT_FALSE(keys.isRegistered(GlobalHotKey::show));
}

TEST_F(PortalHotKeysTest, TheKeysTheDesktopBindsPressAndRelease) {
    // Refusing this one id makes the answer differ from what was asked, so the test can tell a key
    // merely requested from a key really bound.
    servePortal({QStringLiteral("brenvix-2")});
    GlobalHotKey keys;
    ASSERT_TRUE(keys.usePortal(QStringLiteral("app")));
    int toggles = 0;
    std::vector<bool> asks;
    int changes = 0;
    keys.toggleWindow = [&] { ++toggles; };
    keys.onAsk = [&](bool down) { asks.push_back(down); };
    keys.onAdd = [](unsigned long) {};
    keys.onNextAgent = [] {};
    keys.onRegistrationChanged = [&] { ++changes; };
    keys.registerKeys();
    keys.setAskKey(true);
    // Counted as registered from the asking on ...
    EXPECT_TRUE(keys.isRegistered(GlobalHotKey::add));
    // ... until the desktop answers that it did not bind N.
    ASSERT_TRUE(spinUntil([&] { return changes == 1; }));
    EXPECT_TRUE(keys.isRegistered(GlobalHotKey::show));
    EXPECT_FALSE(keys.isRegistered(GlobalHotKey::add));
    EXPECT_TRUE(keys.isRegistered(GlobalHotKey::nextAgent));
    EXPECT_TRUE(keys.isRegistered(GlobalHotKey::ask));
    {
        // The exact comparison also shows that the ask key, switched on after registerKeys(), is
        // requested with the others and that no key is requested twice.
        std::lock_guard lock(portal->mutex);
        EXPECT_EQ(portal->asked, (QStringList{"brenvix-1 CTRL+ALT+space", "brenvix-2 CTRL+ALT+n",
                                              "brenvix-3 CTRL+ALT+w", "brenvix-4 CTRL+ALT+a"}));
    }

    report(QStringLiteral("portal"), QStringLiteral("brenvix-1"), true);
    report(QStringLiteral("portal"), QStringLiteral("brenvix-1"), false);
    report(QStringLiteral("portal"), QStringLiteral("brenvix-4"), true);
    report(QStringLiteral("portal"), QStringLiteral("brenvix-4"), false);
    // Signals from one connection arrive in the order sent. Once both ask reports are in, the two
    // earlier reports for the first key have been handled as well, so the toggle count can be
    // checked without a further wait.
    ASSERT_TRUE(spinUntil([&] { return asks.size() == 2; }));
    // One toggle from a press and a release: only one of the two counts for the window, while the
    // ask key passes on both.
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(asks, (std::vector<bool>{true, false}));

    // Only the portal speaks for the portal; a key it did not bind is none.
    report(QStringLiteral("app"), QStringLiteral("brenvix-1"), true);
    report(QStringLiteral("portal"), QStringLiteral("brenvix-2"), true);
    // That nothing happens cannot be polled for, so the test gives the two stray signals a fixed
    // time to arrive.
    QTest::qWait(150);
    EXPECT_EQ(toggles, 1);
}

} // namespace
} // namespace brx

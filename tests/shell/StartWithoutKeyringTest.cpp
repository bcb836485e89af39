// The built program where the desktop's services do not answer: a Secret
// Service that holds every call (as while its prompt waits for a password),
// and no session bus at all. In each, the program starts, its hook server
// answers at once, and the first quit signal ends it cleanly within two
// seconds.

#include "platform/UserDefaults.h"
#include "state/Preferences.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <gtest/gtest.h>
#include <atomic>
#include <memory>

namespace brx {
namespace {

// A Secret Service that answers every call only after `holdMs`, and then
// with an error: what a keyring's open prompt looks like from outside.
class LateSecretService final : public QDBusVirtualObject {
  public:
    explicit LateSecretService(int holdMs) : holdMs_(holdMs) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage) return false;
        const QDBusMessage reply =
            message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"), QStringLiteral("held"));
        QTimer::singleShot(holdMs_, this, [connection, reply] { QDBusConnection(connection).send(reply); });
        held_.fetch_add(1);
        return true;
    }
    int held() const { return held_.load(); }

  private:
    int holdMs_;
    std::atomic<int> held_{0};
};

enum class Desktop { lateKeyring, noBus };

class StartWithoutKeyring : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        for (const char* folder : {"home", "data", "config", "cache", "state", "run", "bus"})
            ASSERT_TRUE(QDir().mkpath(path(folder)));
        QFile::setPermissions(path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(path("bus"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The hooks' port: one free now.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
        probe.close();
        UserDefaults defaults(path("config") + QStringLiteral("/Brenvix/defaults.json"));
        Preferences prefs;
        prefs.hookPort = port;
        ASSERT_TRUE(prefs.save(defaults));
    }
    void TearDown() override {
        if (program && program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(5000);
        }
        if (bus.isConnected()) QDBusConnection::disconnectFromBus(bus.name());
        if (daemon && daemon->state() != QProcess::NotRunning) {
            daemon->kill();
            daemon->waitForFinished(5000);
        }
    }

    QString path(const char* folder) const { return root.path() + u'/' + QLatin1String(folder); }

    // A session bus of the test's own, with no services to start, served by
    // the late Secret Service; its address.
    QString lateKeyringBus() {
        QFile config(root.path() + QStringLiteral("/session.conf"));
        EXPECT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
                                    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                                    "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                    "<auth>EXTERNAL</auth><policy context=\"default\">"
                                    "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                    "<allow own=\"*\"/></policy></busconfig>")
                         .arg(path("bus"))
                         .toUtf8());
        config.close();
        daemon = std::make_unique<QProcess>();
        daemon->start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        if (!daemon->waitForStarted(5000)) return {};
        while (!daemon->canReadLine() && daemon->waitForReadyRead(5000)) {
        }
        const QString address = QString::fromUtf8(daemon->readLine()).trimmed();
        bus = QDBusConnection::connectToBus(address, QStringLiteral("late-keyring"));
        EXPECT_TRUE(bus.isConnected()) << address.toStdString();
        EXPECT_TRUE(bus.registerVirtualObject(QStringLiteral("/"), &keyring, QDBusConnection::SubPath));
        EXPECT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.secrets")));
        return address;
    }

    void start(Desktop desktop) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_SESSION_TYPE"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("HOME"), path("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path("cache"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), path("state"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("run"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("BRENVIX_START_STEPS"), QStringLiteral("1"));
        if (desktop == Desktop::lateKeyring)
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), lateKeyringBus());
        program = std::make_unique<QProcess>();
        program->setProcessEnvironment(env);
        program->setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(program.get(), &QProcess::readyRead, program.get(),
                         [this] { output += QString::fromUtf8(program->readAll()); });
        program->start(QStringLiteral(BRENVIX_PROGRAM), {});
        ASSERT_TRUE(program->waitForStarted(5000));
    }

    // Waits, with the test's event loop running (the late keyring answers
    // on it), until `done` or `seconds` have passed.
    template <class Done> bool waitFor(double seconds, Done done) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > qint64(seconds * 1000)) return false;
            QTest::qWait(20);
        }
        return true;
    }

    // The hook server's answer to a request for a path it does not serve,
    // within a second; empty when none came.
    QByteArray unknownPathAnswer() {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(1000)) return {};
        socket.write(QStringLiteral("GET /hooks/nothing HTTP/1.1\r\nHost: 127.0.0.1:%1\r\n\r\n").arg(port).toLatin1());
        QByteArray answer;
        QElapsedTimer timer;
        timer.start();
        while (!answer.contains("\r\n") && timer.elapsed() < 1000) {
            QTest::qWait(10);
            answer += socket.readAll();
        }
        return answer;
    }

    QTemporaryDir root;
    quint16 port = 0;
    LateSecretService keyring{30'000};
    QDBusConnection bus{QString()};
    std::unique_ptr<QProcess> daemon;
    std::unique_ptr<QProcess> program;
    QString output;
};

TEST_F(StartWithoutKeyring, StartsServesHooksAndQuitsOnTheFirstSignal) {
    struct Row {
        const char* what;
        Desktop desktop;
        int signal;
    };
    const Row rows[] = {
        {"a Secret Service that holds every call", Desktop::lateKeyring, SIGTERM},
        {"no session bus", Desktop::noBus, SIGTERM},
        {"no session bus", Desktop::noBus, SIGINT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.what) + (row.signal == SIGTERM ? ", SIGTERM" : ", SIGINT"));
        TearDown();
        output.clear();
        start(row.desktop);
        ASSERT_TRUE(waitFor(20, [&] { return output.contains(u"tray made, started"); })) << output.toStdString();
        // The hook server listens once the first window has drawn; then it
        // answers within a second, whatever the keyring is doing.
        QByteArray answer;
        ASSERT_TRUE(waitFor(10, [&] {
            answer = unknownPathAnswer();
            return !answer.isEmpty();
        })) << output.toStdString();
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer asked;
            asked.start();
            EXPECT_TRUE(unknownPathAnswer().startsWith("HTTP/1.1 404")) << output.toStdString();
            EXPECT_LT(asked.elapsed(), 1000);
            QTest::qWait(300);
        }
        if (row.desktop == Desktop::lateKeyring) {
            EXPECT_GT(keyring.held(), 0) << "the keyring was asked";
        }

        QElapsedTimer quitting;
        quitting.start();
        ::kill(pid_t(program->processId()), row.signal);
        ASSERT_TRUE(waitFor(2, [&] { return program->state() == QProcess::NotRunning; })) << output.toStdString();
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit) << "the quit ran, not the signal's default";
        EXPECT_EQ(program->exitCode(), 0) << output.toStdString();
    }
}

} // namespace
} // namespace brx

#include "tests/support/StartedProgram.h"

#include "platform/UserDefaults.h"
#include "state/Preferences.h"

#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace brx::test {

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

TestHome::TestHome() {
    if (!root_.isValid()) return;
    for (const char* folder : {"home", "data", "config", "cache", "state", "run", "bus"})
        if (!QDir().mkpath(path(folder))) return;
    ready_ = QFile::setPermissions(path("run"), kOwnerOnly) && QFile::setPermissions(path("bus"), kOwnerOnly);
}

QString TestHome::path(const char* folder) const { return root_.path() + u'/' + QLatin1String(folder); }

QProcessEnvironment TestHome::environment(QProcessEnvironment env) const {
    env.insert(QStringLiteral("HOME"), path("home"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), path("cache"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), path("state"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("run"));
    return env;
}

StartedProgram::StartedProgram() {
    if (!home_.ready()) return;
    // The hooks' port: one free now.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return;
    port_ = probe.serverPort();
    probe.close();
    UserDefaults defaults(path("config") + QStringLiteral("/Brenvix/defaults.json"));
    Preferences prefs;
    prefs.hookPort = port_;
    ready_ = prefs.save(defaults);
}

StartedProgram::~StartedProgram() { stop(); }

QProcessEnvironment StartedProgram::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_SESSION_TYPE",
                             "AT_SPI_BUS_ADDRESS", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY"})
        env.remove(QLatin1String(name));
    env = home_.environment(env);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("BRENVIX_START_STEPS"), QStringLiteral("1"));
    return env;
}

bool StartedProgram::start(const QString& program, const QProcessEnvironment& env) {
    stop();
    output_.clear();
    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(env);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(process_.get(), &QProcess::readyRead, process_.get(),
                     [this] { output_ += QString::fromUtf8(process_->readAll()); });
    process_->start(program, {});
    return process_->waitForStarted(5000);
}

void StartedProgram::stop() {
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

QByteArray StartedProgram::unknownPathAnswer() const {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port_);
    if (!socket.waitForConnected(1000)) return {};
    socket.write(QStringLiteral("GET /hooks/nothing HTTP/1.1\r\nHost: 127.0.0.1:%1\r\n\r\n").arg(port_).toLatin1());
    QByteArray answer;
    QElapsedTimer timer;
    timer.start();
    while (!answer.contains("\r\n") && timer.elapsed() < 1000) {
        QTest::qWait(10);
        answer += socket.readAll();
    }
    return answer;
}

bool StartedProgram::signalAndWait(int signal, double seconds) {
    if (!process_) return false;
    ::kill(pid_t(process_->processId()), signal);
    return waitWhileServing(seconds, [this] { return process_->state() == QProcess::NotRunning; });
}

bool waitWhileServing(double seconds, const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > qint64(seconds * 1000)) return false;
        QTest::qWait(20);
    }
    return true;
}

TestSessionBus::TestSessionBus(const QString& folder, const QString& connectionName) : folder_(folder) {
    QFile config(folder + QStringLiteral("/session.conf"));
    if (!config.open(QIODevice::WriteOnly)) return;
    config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
                                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                                "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                "<auth>EXTERNAL</auth><policy context=\"default\">"
                                "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                "<allow own=\"*\"/></policy></busconfig>")
                     .arg(folder)
                     .toUtf8());
    config.close();
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                  QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(5000)) return;
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (address_.isEmpty()) return;
    connection_ = QDBusConnection::connectToBus(address_, connectionName);
    if (!connection_.isConnected()) address_.clear();
}

TestSessionBus::~TestSessionBus() {
    if (connection_.isConnected()) QDBusConnection::disconnectFromBus(connection_.name());
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
}

bool StartedKeyring::start(const QProcessEnvironment& env, const QByteArray& password) {
    daemon_.setProcessEnvironment(env);
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // It reads the password on its standard input, as the login hands it.
    daemon_.start(QStringLiteral("gnome-keyring-daemon"),
                  {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!daemon_.waitForStarted(5000)) return false;
    daemon_.write(password);
    daemon_.closeWriteChannel();
    return true;
}

StartedKeyring::~StartedKeyring() {
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }
}

SilentBus::SilentBus(const QString& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    if (fd_ < 0 || bytes.size() >= qsizetype(sizeof address.sun_path)) return;
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 64) == 0)
        address_ = QStringLiteral("unix:path=") + path;
}

SilentBus::~SilentBus() {
    if (fd_ >= 0) ::close(fd_);
}

bool HoldingService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    const QDBusMessage reply =
        message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"), QStringLiteral("held"));
    QTimer::singleShot(holdMs_, this, [connection, reply] { QDBusConnection(connection).send(reply); });
    held_.fetch_add(1);
    return true;
}

bool HoldingService::serve(QDBusConnection& connection, const QStringList& names) {
    if (!connection.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath)) return false;
    for (const QString& name : names)
        if (!connection.registerService(name)) return false;
    return true;
}

} // namespace brx::test

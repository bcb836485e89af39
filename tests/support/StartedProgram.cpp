/*
 * Runs a real program process in a throwaway home and lets tests drive and inspect it: HTTP
 * requests to its hook port, signals, and reads of the files it leaves. TestHome makes the
 * folders, and StartedProgram saves preferences with a free port there before any start. Waits go
 * through the event loop, so that sockets and processes owned by the test keep working meanwhile.
 * The other classes stand in for desktop services: a private session bus, a keyring daemon that
 * can be paused, a socket that never answers and a service that answers late.
 */
#include "tests/support/StartedProgram.h"

#include "platform/UserDefaults.h"
#include "state/Preferences.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <optional>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace brx::test {

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// A file that cannot be opened reads as empty, so callers cannot tell it from an empty one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A whole HTTP answer in `bytes`: its status and body once the body is as
// long as its Content-Length says (the hook server sends one, and closes).
std::optional<HookAnswer> wholeAnswer(const QByteArray& bytes) {
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0) return std::nullopt;
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    const QList<QByteArray> statusLine = lines.constFirst().trimmed().split(' ');
    HookAnswer answer;
    // "HTTP/1.1 200 OK" gives 200 from its second word; a first line of a single word gives 0.
    answer.status = statusLine.size() > 1 ? statusLine.at(1).toInt() : 0;
    // Stays -1 when no Content-Length is found, which counts as not whole yet, while a stated
    // length of 0 is whole without a body.
    qsizetype length = -1;
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    answer.body = bytes.mid(end + 4);
    if (length < 0 || answer.body.size() < length) return std::nullopt;
    // Bytes past the stated length are dropped: with a length of 5 and 7 bytes after the headers,
    // the first 5 are the body.
    answer.body.truncate(length);
    return answer;
}

constexpr const char* kSecretsName = "org.freedesktop.secrets";
constexpr const char* kSecretsPath = "/org/freedesktop/secrets";
constexpr const char* kLoginCollection = "/org/freedesktop/secrets/collection/login";
constexpr int kKeyringCallMs = 5000;

QDBusMessage keyringCall(const char* path, const char* interface, const char* method) {
    return QDBusMessage::createMethodCall(QLatin1String(kSecretsName), QLatin1String(path),
                                          QLatin1String(interface), QLatin1String(method));
}

// Whether the login collection is locked; nullopt when the keyring did not
// say.
std::optional<bool> loginLocked(QDBusConnection& bus) {
    QDBusMessage ask = keyringCall(kLoginCollection, "org.freedesktop.DBus.Properties", "Get");
    ask << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    const QDBusMessage reply = bus.call(ask, QDBus::Block, kKeyringCallMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    // The property comes wrapped in a D-Bus variant. Anything but a bool inside it counts as no
    // answer, since toBool could turn it into false, which would read as unlocked.
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    if (value.metaType() != QMetaType::fromType<bool>()) return std::nullopt;
    return value.toBool();
}

} // namespace

TestHome::TestHome() {
    if (!root_.isValid()) return;
    for (const char* folder : {"home", "data", "config", "cache", "state", "run", "bus"})
        if (!QDir().mkpath(path(folder))) return;
    // Reached only when all the folders were made. The runtime and bus folders are then closed to
    // other users, as the XDG rules ask of a runtime folder.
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
    // The probe has to let go of the port before the program can listen on it.
    probe.close();
    // The same config folder is handed to the program as XDG_CONFIG_HOME by environment().
    UserDefaults defaults(path("config") + QStringLiteral("/Brenvix/defaults.json"));
    Preferences prefs;
    prefs.hookPort = port_;
    ready_ = prefs.save(defaults);
}

StartedProgram::~StartedProgram() { stop(); }

bool StartedProgram::markSetUp() const {
    UserDefaults defaults(path("config") + QStringLiteral("/Brenvix/defaults.json"));
    // Starts from default preferences instead of loading the saved ones, so the port must be set
    // again or the default one would be saved.
    Preferences prefs;
    prefs.hookPort = port_;
    prefs.hasOnboarded = true;
    prefs.demoMode = false;
    return prefs.save(defaults);
}

QProcessEnvironment StartedProgram::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these the program does not inherit the desktop's display, session bus or
    // accessibility bus. A test that wants a bus adds its address to the returned environment.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_SESSION_TYPE",
                             "AT_SPI_BUS_ADDRESS", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY"})
        env.remove(QLatin1String(name));
    env = home_.environment(env);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("BRENVIX_START_STEPS"), QStringLiteral("1"));
    return env;
}

bool StartedProgram::start(const QString& program, const QProcessEnvironment& env) {
    // A program still running from an earlier start is ended first, and its output cleared, so
    // that output_ holds one run only.
    stop();
    output_.clear();
    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(env);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // The process is also the context object, so the connection ends with it. Output is collected
    // as the signal arrives, with standard error merged in.
    QObject::connect(process_.get(), &QProcess::readyRead, process_.get(),
                     [this] { output_ += QString::fromUtf8(process_->readAll()); });
    process_->start(program, {});
    // True means the process was launched, not that its hook server is listening yet.
    return process_->waitForStarted(5000);
}

void StartedProgram::stop() {
    if (process_ && process_->state() != QProcess::NotRunning) {
        // Kills outright, so the program gets no chance to save or tidy up; signalAndWait is the
        // way to test an orderly end. The process object is kept, and its state can still be read
        // afterwards.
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
    // Stops at the first complete line, which is the status line, or after about a second. The
    // result can therefore be partial, or empty when nothing came.
    while (!answer.contains("\r\n") && timer.elapsed() < 1000) {
        QTest::qWait(10);
        answer += socket.readAll();
    }
    return answer;
}

bool StartedProgram::signalAndWait(int signal, double seconds) {
    if (!process_) return false;
    ::kill(pid_t(process_->processId()), signal);
    // The event loop turns during the wait, which lets QProcess notice the exit and change its
    // state.
    return waitWhileServing(seconds, [this] { return process_->state() == QProcess::NotRunning; });
}

HookAnswer StartedProgram::postJson(const QString& path, const QString& token, const QByteArray& json,
                                    double seconds) const {
    QElapsedTimer timer;
    timer.start();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port_);
    // A refused connection is not tried again: the wait lasts until the time is up, and a default
    // answer is returned.
    if (!waitWhileServing(seconds, [&] { return socket.state() == QAbstractSocket::ConnectedState; })) return {};
    // The size of the byte array is a count of bytes, as Content-Length needs. The body is added
    // after the placeholders are filled, so a "%1" inside the JSON stays as it is.
    socket.write(QStringLiteral("POST %1 HTTP/1.1\r\nHost: 127.0.0.1:%2\r\nX-Brenvix-Token: %3\r\n"
                                "Content-Type: application/json\r\nContent-Length: %4\r\n\r\n")
                     .arg(path)
                     .arg(port_)
                     .arg(token)
                     .arg(json.size())
                     .toUtf8() +
                 json);
    QByteArray bytes;
    std::optional<HookAnswer> answer;
    // One time limit covers both steps: of 5 seconds with 2 spent connecting, 3 are left for the
    // answer.
    const double left = seconds - double(timer.elapsed()) / 1000;
    // Each turn parses all the bytes so far again, so an answer split over several reads is still
    // recognised.
    waitWhileServing(left, [&] {
        bytes += socket.readAll();
        answer = wholeAnswer(bytes);
        return answer.has_value();
    });
    return answer.value_or(HookAnswer{});
}

bool StartedProgram::writeClaudeHook(const QString& token) const {
    const QJsonObject hook{{"type", "http"},
                           {"url", QStringLiteral("http://127.0.0.1:%1/hooks/claude").arg(port_)},
                           {"headers", QJsonObject{{"X-Brenvix-Token", token}}}};
    // claudeHookToken walks this same nesting down to the token header, so the two have to change
    // together.
    const QJsonObject settings{
        {"hooks", QJsonObject{{"Notification", QJsonArray{QJsonObject{{"hooks", QJsonArray{hook}}}}}}}};
    const QString folder = path("home") + QStringLiteral("/.claude");
    QFile file(folder + QStringLiteral("/settings.json"));
    // The order matters: opening the file for writing does not make its folder.
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) &&
           file.write(QJsonDocument(settings).toJson()) > 0;
}

QString StartedProgram::claudeHookToken() const {
    const QJsonObject settings =
        QJsonDocument::fromJson(readAll(path("home") + QStringLiteral("/.claude/settings.json"))).object();
    // Reads the first hook of the first entry only. A missing file, key or entry gives an
    // undefined value along the way, and an empty string at the end.
    return settings["hooks"]["Notification"][0]["hooks"][0]["headers"]["X-Brenvix-Token"].toString();
}

QByteArray StartedProgram::dataFile(const QString& name) const {
    return readAll(path("data") + QStringLiteral("/Brenvix/") + name);
}

QStringList StartedProgram::dataFileNames() const {
    // Hidden adds dot files, and System adds entries such as sockets and broken links, which a
    // plain file listing would leave out.
    return QDir(path("data") + QStringLiteral("/Brenvix")).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QStringList StartedProgram::widgetTitles() const {
    QStringList titles;
    // A missing or unreadable file gives an empty list, while an item without a title still adds
    // an empty string, so positions match the items.
    for (const QJsonValue item : QJsonDocument::fromJson(dataFile(QStringLiteral("widget.json")))["items"].toArray())
        titles << item["title"].toString();
    return titles;
}

bool waitWhileServing(double seconds, const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    // The condition is checked before the clock, so one that already holds succeeds even with no
    // time left, as when postJson spent it all on connecting.
    while (!done()) {
        if (timer.elapsed() > qint64(seconds * 1000)) return false;
        QTest::qWait(20);
    }
    return true;
}

TestSessionBus::TestSessionBus(const QString& folder, const QString& connectionName) : folder_(folder) {
    QFile config(folder + QStringLiteral("/session.conf"));
    if (!config.open(QIODevice::WriteOnly)) return;
    // With unix:dir the daemon picks the socket's name in the folder itself, so the address is
    // known only once it prints it. The policy lets a client own any name and send to any other.
    config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
                                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                                "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                "<auth>EXTERNAL</auth><policy context=\"default\">"
                                "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                "<allow own=\"*\"/></policy></busconfig>")
                     .arg(folder)
                     .toUtf8());
    // Closing writes out what is still buffered, so the daemon reads a complete configuration.
    config.close();
    // With --nofork the daemon stays the direct child of this process, which the destructor relies
    // on to end it.
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                  QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(5000)) return;
    // Waits for a whole line, since a first read may hold just part of the address. The loop also
    // ends when 5 seconds pass without output or the daemon exits.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (address_.isEmpty()) return;
    connection_ = QDBusConnection::connectToBus(address_, connectionName);
    // Clearing the address here means that one left non-empty has been connected to successfully.
    if (!connection_.isConnected()) address_.clear();
}

TestSessionBus::~TestSessionBus() {
    // Qt keeps named connections for the whole process, so this one is dropped by its name, before
    // its daemon is killed.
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
    // The end of input marks where the password ends, as no newline is sent.
    daemon_.closeWriteChannel();
    return true;
}

bool StartedKeyring::pause() {
    // A stopped process keeps its bus connection but answers nothing, so callers meet a keyring
    // that hangs instead of one that is gone.
    if (daemon_.state() != QProcess::Running || ::kill(pid_t(daemon_.processId()), SIGSTOP) != 0) return false;
    paused_ = true;
    return true;
}

bool StartedKeyring::resume() {
    if (daemon_.state() != QProcess::Running || ::kill(pid_t(daemon_.processId()), SIGCONT) != 0) return false;
    paused_ = false;
    return true;
}

StartedKeyring::~StartedKeyring() {
    // A stopped daemon would take the quit signal only once it runs again.
    if (paused_) resume();
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }
}

// The socket listens but nothing accepts. The kernel still completes connections into the backlog,
// so a client connects and then waits for a reply that does not come.
SilentBus::SilentBus(const QString& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    // A path as long as sun_path is refused too, to leave room for the closing zero that the
    // zeroed struct supplies: on Linux, with 108 bytes, at most 107 fit.
    if (fd_ < 0 || bytes.size() >= qsizetype(sizeof address.sun_path)) return;
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 64) == 0)
        address_ = QStringLiteral("unix:path=") + path;
}

SilentBus::~SilentBus() {
    if (fd_ >= 0) ::close(fd_);
}

// Answers each method call with an error, but only after holdMs_. Returning true tells Qt that the
// call is taken care of, so it sends no error of its own at once.
bool HoldingService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    const QDBusMessage reply =
        message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"), QStringLiteral("held"));
    // The timer is tied to this object, so a reply still held when the service is destroyed is not
    // sent.
    QTimer::singleShot(holdMs_, this, [connection, reply] { QDBusConnection(connection).send(reply); });
    // Counts calls as they arrive, not as they are answered, so a test can see that one is being
    // held.
    held_.fetch_add(1);
    return true;
}

bool HoldingService::serve(QDBusConnection& connection, const QStringList& names) {
    // SubPath at the root catches calls to any object path. The handler is registered before the
    // names, so whoever finds a name also finds the handler.
    if (!connection.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath)) return false;
    for (const QString& name : names)
        if (!connection.registerService(name)) return false;
    return true;
}

bool lockLoginKeyring(QDBusConnection& bus) {
    QDBusMessage lock = keyringCall(kSecretsPath, "org.freedesktop.Secret.Service", "Lock");
    lock << QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(QLatin1String(kLoginCollection))});
    bus.call(lock, QDBus::Block, kKeyringCallMs);
    // The lock call's own reply is not looked at; the property decides. A keyring that did not say
    // gives nullopt, which equals neither true nor false, so this function and unlockLoginKeyring
    // both report failure then.
    return loginLocked(bus) == true;
}

bool unlockLoginKeyring(QDBusConnection& bus, const QByteArray& password) {
    QDBusMessage open = keyringCall(kSecretsPath, "org.freedesktop.Secret.Service", "OpenSession");
    // The "plain" algorithm passes secrets unencrypted and takes an empty string as its input. The
    // reply holds an output value and then the session's path, hence the two arguments checked
    // below.
    open << QStringLiteral("plain") << QVariant::fromValue(QDBusVariant(QString()));
    const QDBusMessage opened = bus.call(open, QDBus::Block, kKeyringCallMs);
    if (opened.type() != QDBusMessage::ReplyMessage || opened.arguments().size() < 2) return false;
    const QDBusObjectPath session = opened.arguments().at(1).value<QDBusObjectPath>();
    // The secret is a struct (oayays): session, parameters, value, type.
    QDBusArgument secret;
    secret.beginStructure();
    // The streaming order sets the D-Bus signature, so it must stay as it is. The parameters are
    // empty because a plain session has none.
    secret << session << QByteArray() << password << QStringLiteral("text/plain");
    secret.endStructure();
    // This gnome-keyring interface takes the password directly, where the standard Unlock call may
    // need a prompt that someone has to answer.
    QDBusMessage unlock = keyringCall(kSecretsPath, "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
                                      "UnlockWithMasterPassword");
    unlock << QVariant::fromValue(QDBusObjectPath(QLatin1String(kLoginCollection))) << QVariant::fromValue(secret);
    bus.call(unlock, QDBus::Block, kKeyringCallMs);
    return loginLocked(bus) == false;
}

} // namespace brx::test

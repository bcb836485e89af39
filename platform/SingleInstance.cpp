/*
 * Keeps one copy per user by pairing a file lock with a local socket: the lock decides who runs,
 * the socket carries the lines of later starts. claim() tries takeLock() first; when another
 * process has it, the line goes over the socket and claim() waits for the kTaken answer or for the
 * lock to come free. On the other side listen() makes the server, accept() reads one line per
 * connection, answers and emits received(), and watch() restarts a stopped server. lock_ and
 * holds_ carry the lock's state between these calls, so claim() and listen() on one object share
 * one descriptor.
 */
#include "platform/SingleInstance.h"

#include "foundation/Clock.h"
#include "foundation/Text.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brx {

Q_LOGGING_CATEGORY(lcInstance, "brenvix.instance")

namespace {

const QByteArray kTaken = QByteArrayLiteral("ok\n");

// A folder that exists, is no symbolic link, belongs to the user and lets no
// one else in.
bool isPrivateFolder(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return false;
    // The mask covers the bits of the group and of others: 0700 & 077 is 0 and passes, 0750 & 077
    // is 050 and fails.
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

bool peerIsUser(const QLocalSocket& socket) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == ::getuid();
}

// The line a later start writes; a bare reopen when `message` cannot be one.
QByteArray lineOf(const QString& message) {
    const QByteArray line = message.toUtf8() + '\n';
    // The newline counts towards the limit, so 8191 bytes of text still fit and 8192 do not. A
    // newline inside the text would end the line early for accept(), which reads up to the first
    // one.
    if (line.size() > SingleInstance::kMaxMessageBytes || message.contains(u'\n')) return QByteArrayLiteral("\n");
    return line;
}

} // namespace

QString SingleInstance::defaultSocketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return runtime + QStringLiteral("/brenvix");
    const QString folder = QDir::tempPath() + QStringLiteral("/brenvix-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    // mkdir() fails when the folder is already there, as it is after an earlier start, so its
    // result is not looked at; this check alone decides.
    if (!isPrivateFolder(folder)) {
        qCWarning(lcInstance) << "Brenvix: no private folder for the instance socket:" << folder;
        return {};
    }
    return folder + QStringLiteral("/brenvix");
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : SingleInstance(std::move(socketPath), Clock::system(), kLimits, parent) {}

SingleInstance::SingleInstance(QString socketPath, Clock& clock, ListenerLimits limits, QObject* parent)
    : QObject(parent), path_(std::move(socketPath)), clock_(clock), gate_(clock, limits) {}

SingleInstance::~SingleInstance() {
    // The lock goes with the descriptor.
    if (lock_ >= 0) ::close(lock_);
}

bool SingleInstance::takeLock() {
    if (holds_) return true;
    if (lock_ < 0 && !path_.isEmpty())
        lock_ = ::open(QFile::encodeName(path_ + QStringLiteral(".lock")).constData(),
                       O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Close-on-exec: a child process must not keep the lock after this copy.
    holds_ = lock_ >= 0 && ::flock(lock_, LOCK_EX | LOCK_NB) == 0;
    // A false result has two meanings, which callers tell apart by lock_: negative when no lock
    // file could be opened, otherwise another process holds the lock. The descriptor then stays
    // open, so the next call only repeats flock().
    return holds_;
}

bool SingleInstance::claim(const QString& message) {
    if (takeLock()) return true;
    if (lock_ < 0) {
        qCWarning(lcInstance) << "Brenvix: no lock file for the one running copy; another copy may run";
        return !forward(message);
    }
    const QByteArray line = lineOf(message);
    bool told = false;
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(path_);
        if (socket.waitForConnected(kRetryMs)) {
            socket.write(line);
            socket.flush();
            // The copy may be busy or stopped: the answer is awaited on this
            // one connection for as long as the copy lives, since asking
            // again on another one would hand it the line twice.
            QByteArray answer;
            while (true) {
                if (socket.waitForReadyRead(kRetryMs)) {
                    answer += socket.readAll();
                    if (answer.startsWith(kTaken)) return false;
                    continue;
                }
                // A failed wait is either a timeout or a closed connection; only the closed one
                // leads to a new connection.
                if (socket.state() != QLocalSocket::ConnectedState) break;
                if (takeLock()) return true;
            }
            // Closed before taking the line (too many at once): asked again.
            if ((answer + socket.readAll()).startsWith(kTaken)) return false;
        }
        if (takeLock()) return true;
        if (!told) {
            told = true;
            qCInfo(lcInstance) << "Brenvix: waiting for the running copy to take this start's link";
        }
        // A connection refused at once would otherwise make this loop spin.
        QThread::msleep(kRetryMs);
    }
}

bool SingleInstance::forward(const QString& message, int timeoutMs) {
    if (path_.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(lineOf(message));
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    // Each wait gets the whole timeoutMs. An answer that comes in pieces, "ok" without its newline
    // for example, keeps the loop reading.
    QByteArray answer;
    while (answer.size() < kTaken.size() && socket.waitForReadyRead(timeoutMs)) answer += socket.readAll();
    return answer.startsWith(kTaken);
}

bool SingleInstance::listen() {
    if (path_.isEmpty()) return false;
    // Refuses only when the lock file is open and another process holds the lock. Without a lock
    // file lock_ is negative and listening goes on, just as claim() lets such a copy run.
    if (!takeLock() && lock_ >= 0) {
        qCWarning(lcInstance) << "Brenvix: another copy runs; this one does not serve later starts";
        return false;
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    // The watch below starts even when this fails, so watch() tries again a second later.
    const bool serving = serve();
    clock_.callAfter(kWatchSeconds, this, [this] { watch(); });
    return serving;
}

bool SingleInstance::serve() {
    // Only the lock's holder gets here: a socket file there was left by a
    // copy that ended without removing it.
    QLocalServer::removeServer(path_);
    if (!server_->listen(path_)) {
        qCWarning(lcInstance) << "Brenvix: later starts cannot reach this one:" << server_->errorString();
        return false;
    }
    ::chmod(QFile::encodeName(path_).constData(), 0600);
    return true;
}

void SingleInstance::watch() {
    if (!server_->isListening()) {
        qCWarning(lcInstance) << "Brenvix: the socket for later starts stopped:" << server_->errorString()
                              << "- listening again";
        serve();
    }
    clock_.callAfter(kWatchSeconds, this, [this] { watch(); });
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // The line read so far, and whether it is whole.
        auto line = std::make_shared<QByteArray>();
        auto whole = std::make_shared<bool>(false);
        if (!gate_.admit(socket, [whole] { return *whole; })) continue;
        // Connected before the peer check, so that a socket refused there is deleted too.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsUser(*socket)) {
            qCWarning(lcInstance) << "Brenvix: refused a connection from another user";
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, line, whole] {
            if (*whole) return;
            // Only the new bytes are searched for the line's end.
            const qsizetype searched = line->size();
            // Reads at most one byte past the limit: with 8000 bytes held, up to 193 more. So 8193
            // bytes without a newline prove the line too long, and the buffer never grows beyond
            // that.
            line->append(socket->read(kMaxMessageBytes + 1 - line->size()));
            const qsizetype end = line->indexOf('\n', searched);
            if (end < 0) {
                if (line->size() > kMaxMessageBytes) {
                    qCWarning(lcInstance) << "Brenvix: refused a later start's message: too long";
                    socket->abort();
                }
                return;
            }
            *whole = true;
            const std::optional<QString> message = strictUtf8(line->first(end));
            if (!message) {
                qCWarning(lcInstance) << "Brenvix: refused a later start's message: not UTF-8";
                socket->abort();
                return;
            }
            // The answer goes out before the signal, so the later start can end without waiting
            // for what received() sets off. disconnectFromServer() lets pending bytes out first,
            // where abort() would drop them.
            socket->write(kTaken);
            socket->flush();
            socket->disconnectFromServer();
            emit received(*message);
        });
    }
}

} // namespace brx

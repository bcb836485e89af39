#include "platform/SingleInstance.h"

#include "foundation/Text.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>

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
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

bool peerIsUser(const QLocalSocket& socket) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == ::getuid();
}

} // namespace

QString SingleInstance::defaultSocketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return runtime + QStringLiteral("/brenvix");
    const QString folder = QDir::tempPath() + QStringLiteral("/brenvix-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    if (!isPrivateFolder(folder)) {
        qCWarning(lcInstance) << "Brenvix: no private folder for the instance socket:" << folder;
        return {};
    }
    return folder + QStringLiteral("/brenvix");
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent) : QObject(parent), path_(std::move(socketPath)) {}

bool SingleInstance::forward(const QString& message, int timeoutMs) {
    if (path_.isEmpty()) return false;
    const QByteArray line = message.toUtf8() + '\n';
    if (line.size() > kMaxMessageBytes || message.contains(u'\n')) return false;
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(line);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    QByteArray answer;
    while (answer.size() < kTaken.size() && socket.waitForReadyRead(timeoutMs)) answer += socket.readAll();
    return answer.startsWith(kTaken);
}

bool SingleInstance::listen() {
    if (path_.isEmpty()) return false;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path_)) {
        // A file left behind by an instance that ended without removing it.
        QLocalServer::removeServer(path_);
        if (!server_->listen(path_)) {
            qCWarning(lcInstance) << "Brenvix: later starts cannot reach this one:" << server_->errorString();
            return false;
        }
    }
    ::chmod(QFile::encodeName(path_).constData(), 0600);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsUser(*socket)) {
            qCWarning(lcInstance) << "Brenvix: refused a connection from another user";
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            const QByteArray buffered = socket->peek(kMaxMessageBytes + 1);
            const qsizetype end = buffered.indexOf('\n');
            if (end < 0) {
                if (buffered.size() > kMaxMessageBytes) {
                    qCWarning(lcInstance) << "Brenvix: refused a later start's message: too long";
                    socket->abort();
                }
                return;
            }
            const std::optional<QString> message = strictUtf8(socket->read(end + 1).chopped(1));
            if (!message) {
                qCWarning(lcInstance) << "Brenvix: refused a later start's message: not UTF-8";
                socket->abort();
                return;
            }
            socket->write(kTaken);
            socket->flush();
            socket->disconnectFromServer();
            emit received(*message);
        });
    }
}

} // namespace brx

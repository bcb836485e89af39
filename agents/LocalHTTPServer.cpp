#include "agents/LocalHTTPServer.h"

#include "foundation/Clock.h"

#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcHookServer, "brenvix.hooks")

// What a connection's socket takes from the system at a time, and so the
// most a client can make us hold beyond the caps.
constexpr qint64 kChunkBytes = 64 * 1024;

} // namespace

LocalHTTPServer::LocalHTTPServer(Clock& clock) : LocalHTTPServer(clock, Limits{}) {}

LocalHTTPServer::LocalHTTPServer(Clock& clock, Limits limits)
    : clock_(clock), gate_(clock, limits), server_(std::make_unique<QTcpServer>()) {
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { onConnections(); });
    // Out of file descriptors, the server stops accepting; it tries again a
    // little later rather than leave the hooks without a server for the run.
    QObject::connect(server_.get(), &QTcpServer::acceptError, server_.get(),
                     [this](QAbstractSocket::SocketError error) {
                         qCWarning(lcHookServer) << "couldn't accept a connection:" << error;
                         clock_.callAfter(1, server_.get(), [server = server_.get()] { server->resumeAccepting(); });
                     });
}

LocalHTTPServer::~LocalHTTPServer() = default;

std::expected<void, QString> LocalHTTPServer::start(quint16 port) {
    if (!listenOnLoopback(*server_, port))
        return std::unexpected(server_->errorString());
    return {};
}

quint16 LocalHTTPServer::port() const { return server_->serverPort(); }

void LocalHTTPServer::onConnections() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) serve(socket);
}

void LocalHTTPServer::serve(QTcpSocket* socket) {
    auto request = std::make_shared<LocalRequest>(gate_.limits(), port());
    if (!gate_.admit(socket, [request] { return request->finished(); })) return;
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->setReadBufferSize(kChunkBytes);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, request] {
        using Verdict = LocalRequest::Verdict;
        if (request->finished())
            return; // one request per connection: nothing after it is read
        const Verdict verdict = request->takeFrom(*socket);
        if (verdict == Verdict::more)
            return;
        // Until hook requests are handled, a whole one is answered with 503.
        socket->write(localAnswer(verdict == Verdict::whole ? 503 : LocalRequest::refusal(verdict)));
        socket->disconnectFromHost();
    });
}

} // namespace brx

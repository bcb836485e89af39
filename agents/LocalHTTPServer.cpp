#include "agents/LocalHTTPServer.h"

#include "foundation/Clock.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcHookServer, "brenvix.hooks")

// What a connection's socket takes from the system at a time, and so the
// most a client can make us hold beyond the caps.
constexpr qint64 kChunkBytes = 64 * 1024;

// One client's connection: it owns what the request needs while it is read
// and while its handler runs, and outlives both the socket (which the
// client's hang-up deletes) and the handler's task.
struct Connection {
    Connection(const ListenerLimits& limits, quint16 port, LocalHandler handler, HangUpRule hangUp)
        : request(limits, port), handler(std::move(handler)), hangUp(std::move(hangUp)) {}
    QPointer<QTcpSocket> socket;
    LocalRequest request;
    LocalHandler handler;
    HangUpRule hangUp;
    CancelToken hungUp;
    bool watchesHangUp = false;
    bool answered = false;
    // Reads in a row that brought little; whether the client is known to
    // drip, and whether reading rests.
    int smallReads = 0;
    bool drips = false;
    bool resting = false;
};

// A client that sends its request a few bytes at a time would cost the main
// thread one wake-up per packet (a million for a body of 1 MiB): after
// kDripReads reads of less than kSmallRead bytes each, the connection's
// reading rests kRestMs between reads for the rest of the request, so that
// what comes meanwhile is taken in one read. Agents and browsers send a request in one or two packets and
// never meet the rest.
constexpr qint64 kSmallRead = 512;
constexpr int kDripReads = 16;
constexpr int kRestMs = 10;

// Runs the handler and writes its answer while the client is still there.
QCoro::Task<> answer(std::shared_ptr<Connection> connection, LocalHandler handler, HTTPRequest request) {
    HTTPResponse response{503, "text/plain; charset=utf-8", {}};
    try {
        response = co_await handler(std::move(request), connection->hungUp);
    } catch (const std::exception& e) {
        qCWarning(lcHookServer) << "a request's handler failed:" << e.what();
        response = HTTPResponse{500, "text/plain; charset=utf-8", {}};
    }
    connection->answered = true;
    QTcpSocket* socket = connection->socket.data();
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) co_return;
    socket->write(response.serialized());
    socket->disconnectFromHost();
}

// Takes what the socket holds for the request, and starts the handler once
// the request is whole. `mayRest` is false as a rest ends: what the socket
// kept is taken then, whatever came.
void readRequest(QTcpSocket* socket, const std::shared_ptr<Connection>& connection, bool mayRest = true) {
    using Verdict = LocalRequest::Verdict;
    if (connection->resting) return;
    if (connection->request.finished()) {
        // One request per connection: what comes after it is thrown away,
        // and read only to see the client hang up.
        if (connection->watchesHangUp) socket->readAll();
        return;
    }
    const qint64 available = socket->bytesAvailable();
    connection->smallReads = available < kSmallRead ? connection->smallReads + 1 : 0;
    connection->drips = connection->drips || connection->smallReads >= kDripReads;
    const bool drips = mayRest && connection->drips;
    // A dripping client's last byte stays in the socket's buffer: a buffer
    // as full as its size holds the socket's reading until it is resized.
    Verdict verdict = Verdict::more;
    while (verdict == Verdict::more && socket->bytesAvailable() > (drips ? 1 : 0)) {
        const qint64 room = socket->bytesAvailable() - (drips ? 1 : 0);
        verdict = connection->request.take(socket->read(std::min(room, connection->request.wanted())));
    }
    if (verdict == Verdict::more && drips && socket->bytesAvailable() == 1) {
        connection->resting = true;
        socket->setReadBufferSize(1);
        QTimer::singleShot(kRestMs, socket, [socket, connection] {
            connection->resting = false;
            socket->setReadBufferSize(kChunkBytes);
            readRequest(socket, connection, false);
        });
        return;
    }
    if (verdict == Verdict::more) return;
    if (verdict != Verdict::whole || !connection->handler) {
        socket->write(localAnswer(verdict == Verdict::whole ? 503 : LocalRequest::refusal(verdict)));
        socket->disconnectFromHost();
        return;
    }
    // A request waiting on its answer no longer counts against the
    // connections a client may hold open while it sends.
    ConnectionGate::release(socket);
    HTTPRequest request = connection->request.request();
    connection->watchesHangUp = connection->hangUp && connection->hangUp(request);
    if (connection->watchesHangUp) socket->readAll();
    answer(connection, connection->handler, std::move(request));
}

} // namespace

LocalHTTPServer::LocalHTTPServer(Clock& clock, Limits limits, LocalHandler handler, HangUpRule hangUp)
    : clock_(clock), gate_(clock, limits), handler_(std::move(handler)), hangUp_(std::move(hangUp)),
      server_(std::make_unique<QTcpServer>()) {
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

QAbstractSocket::SocketError LocalHTTPServer::startError() const { return server_->serverError(); }

void LocalHTTPServer::onConnections() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) serve(socket);
}

void LocalHTTPServer::serve(QTcpSocket* socket) {
    auto connection = std::make_shared<Connection>(gate_.limits(), port(), handler_, hangUp_);
    connection->socket = socket;
    if (!gate_.admit(socket, [connection] { return connection->request.finished(); })) return;
    // An answer under way outlives the server (a restart on another port
    // keeps the agents that wait on this one).
    socket->setParent(nullptr);
    socket->setReadBufferSize(kChunkBytes);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [connection] {
        if (connection->watchesHangUp && !connection->answered) connection->hungUp.cancel();
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket,
                     [socket, connection] { readRequest(socket, connection); });
}

} // namespace brx

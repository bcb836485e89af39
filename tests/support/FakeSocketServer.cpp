/*
 * Listens on a free local port and keeps each accepted socket in a list that only grows. Signal
 * handlers fill the records that tests read, so the event loop must turn before anything shows up.
 * Sending and dropping pick the last accepted socket that is still connected, and do nothing when
 * there is none.
 */
#include "tests/support/FakeSocketServer.h"

#include <QHostAddress>
#include <QWebSocket>

namespace brx::test {

FakeSocketServer::FakeSocketServer() : server_(QStringLiteral("fake Slack"), QWebSocketServer::NonSecureMode) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket* socket = server_.nextPendingConnection()) {
            clients_.emplace_back(socket, [](QWebSocket* s) { s->deleteLater(); });
            // Recorded before onConnection runs, so a greeting sent from that callback already
            // reaches this client.
            requestUrls_.append(socket->requestUrl());
            QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                             [this](const QString& text) { received_.append(text); });
            QObject::connect(socket, &QWebSocket::disconnected, this,
                             [this, socket] { closeCodes_.append(int(socket->closeCode())); });
            if (onConnection)
                onConnection();
        }
    });
}

// The record lists are destroyed before the sockets, so a socket closing during teardown must no
// longer reach the handlers that append to them.
FakeSocketServer::~FakeSocketServer() {
    for (auto& client : clients_)
        client->disconnect(this);
}

QUrl FakeSocketServer::url(const QString& pathAndQuery) const {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server_.serverPort()) + pathAndQuery);
}

int FakeSocketServer::openConnections() const {
    int n = 0;
    for (const auto& client : clients_)
        n += client->state() == QAbstractSocket::ConnectedState;
    return n;
}

namespace {

// Closed sockets stay in the list, hence the state check on the way back from its end.
QWebSocket* newest(const std::vector<std::unique_ptr<QWebSocket, void (*)(QWebSocket*)>>& clients) {
    for (auto it = clients.rbegin(); it != clients.rend(); ++it)
        if ((*it)->state() == QAbstractSocket::ConnectedState)
            return it->get();
    return nullptr;
}

} // namespace

void FakeSocketServer::send(const QByteArray& text) {
    if (QWebSocket* socket = newest(clients_))
        socket->sendTextMessage(QString::fromUtf8(text));
}

void FakeSocketServer::sendBinary(const QByteArray& data) {
    if (QWebSocket* socket = newest(clients_))
        socket->sendBinaryMessage(data);
}

void FakeSocketServer::drop() {
    if (QWebSocket* socket = newest(clients_))
        socket->abort();
}

} // namespace brx::test

#include "agents/LocalHTTPServer.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace brx {

namespace {
constexpr qsizetype kMostHeaderBytes = 64 * 1024;
}

LocalHTTPServer::LocalHTTPServer() : server_(std::make_unique<QTcpServer>()) {
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [server = server_.get()] {
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                // Answer once the request's head is in (or it is too long).
                const QByteArray seen = socket->peek(kMostHeaderBytes);
                if (!seen.contains("\r\n\r\n") && seen.size() < kMostHeaderBytes)
                    return;
                socket->readAll();
                socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
        }
    });
}

LocalHTTPServer::~LocalHTTPServer() = default;

std::expected<void, QString> LocalHTTPServer::start(quint16 port) {
    if (!server_->listen(QHostAddress::LocalHost, port))
        return std::unexpected(server_->errorString());
    return {};
}

quint16 LocalHTTPServer::port() const { return server_->serverPort(); }

} // namespace brx

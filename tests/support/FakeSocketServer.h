#pragma once

// A web-socket server on 127.0.0.1 that stands in for Slack's Socket Mode in
// tests. It records what clients send and how they close, and sends the
// frames a test gives it to the newest client.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QWebSocketServer>
#include <functional>
#include <memory>
#include <vector>

class QWebSocket;

namespace brx::test {

class FakeSocketServer : public QObject {
public:
    FakeSocketServer();
    ~FakeSocketServer() override;

    // "ws://127.0.0.1:<port>" followed by `pathAndQuery`.
    QUrl url(const QString& pathAndQuery) const;

    // Called with each new connection, after it is recorded (to greet it).
    std::function<void()> onConnection;

    // Sends a text (or binary) frame to the newest client still connected.
    void send(const QByteArray& text);
    void sendBinary(const QByteArray& data);
    // Ends the newest connection without a closing handshake.
    void drop();

    // Connections made so far, and those still open.
    int connections() const { return int(requestUrls_.size()); }
    int openConnections() const;
    // The address each connection asked for, in order.
    const QList<QUrl>& requestUrls() const { return requestUrls_; }
    // The text frames received from clients, in order.
    const QStringList& received() const { return received_; }
    // The close codes of connections the client closed, in order.
    const QList<int>& closeCodes() const { return closeCodes_; }

private:
    QWebSocketServer server_;
    std::vector<std::unique_ptr<QWebSocket, void (*)(QWebSocket*)>> clients_;
    QList<QUrl> requestUrls_;
    QStringList received_;
    QList<int> closeCodes_;
};

} // namespace brx::test

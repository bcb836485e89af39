#pragma once

// The local HTTP server that the coding agents' hooks post to. It listens on
// 127.0.0.1 only, reads one request per connection, hands it whole to its
// handler and closes the connection after the handler's answer.

#include "foundation/Clock.h"
#include "platform/LocalListener.h"

#include <QAbstractSocket>
#include <QString>
#include <QtGlobal>
#include <expected>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class QTcpServer;
class QTcpSocket;

namespace brx {

// A request's handler: the answer to send. `hungUp` is cancelled when the
// client goes away while the handler runs, for the requests the server's
// hang-up rule names; the handler decides what that answers (the answer goes
// nowhere then).
using LocalHandler = std::function<QCoro::Task<HTTPResponse>(HTTPRequest request, CancelToken hungUp)>;
// True for a request whose handler ends when its client hangs up.
using HangUpRule = std::function<bool(const HTTPRequest&)>;

// Framing only: the Host check and the caps of platform/LocalListener.h come
// first, and everything past them (routes, tokens, statuses) is the
// handler's. Without a handler every whole request is answered 503.
class LocalHTTPServer {
  public:
    // What one client may hold of the server (platform/LocalListener.h).
    using Limits = ListenerLimits;

    explicit LocalHTTPServer(Clock& clock, Limits limits = {}, LocalHandler handler = {}, HangUpRule hangUp = {});
    ~LocalHTTPServer();
    LocalHTTPServer(const LocalHTTPServer&) = delete;
    LocalHTTPServer& operator=(const LocalHTTPServer&) = delete;

    // Listens on 127.0.0.1 at `port` (0: any free port); the failure's
    // description otherwise (for example when another program holds the
    // port).
    std::expected<void, QString> start(quint16 port);
    quint16 port() const;
    // Why the last start failed (AddressInUseError when the port is held).
    QAbstractSocket::SocketError startError() const;

    // Connections whose request is not whole yet.
    int reading() const { return gate_.open(); }

  private:
    void onConnections();
    void serve(QTcpSocket* socket);

    Clock& clock_;
    ConnectionGate gate_;
    LocalHandler handler_;
    HangUpRule hangUp_;
    std::unique_ptr<QTcpServer> server_;
};

} // namespace brx

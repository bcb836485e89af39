#pragma once

// The local HTTP server that the coding agents' hooks post to. It listens on
// 127.0.0.1 only, reads one request per connection and closes the
// connection after its answer.

#include "platform/LocalListener.h"

#include <QString>
#include <QtGlobal>
#include <expected>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace brx {

class Clock;

// Still missing: reading hook requests, checking each request's hook token
// and handing hook events to the model; until then every whole request is
// answered with status 503. A request whose Host is not this server's
// (127.0.0.1 or localhost with its port) is refused with 403 before that.
class LocalHTTPServer {
  public:
    // What one client may hold of the server (platform/LocalListener.h).
    using Limits = ListenerLimits;

    explicit LocalHTTPServer(Clock& clock);
    LocalHTTPServer(Clock& clock, Limits limits);
    ~LocalHTTPServer();
    LocalHTTPServer(const LocalHTTPServer&) = delete;
    LocalHTTPServer& operator=(const LocalHTTPServer&) = delete;

    // Listens on 127.0.0.1 at `port` (0: any free port); the failure's
    // description otherwise (for example when another program holds the
    // port).
    std::expected<void, QString> start(quint16 port);
    quint16 port() const;

  private:
    void onConnections();
    void serve(QTcpSocket* socket);

    Clock& clock_;
    ConnectionGate gate_;
    std::unique_ptr<QTcpServer> server_;
};

} // namespace brx

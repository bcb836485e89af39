#pragma once

// The local HTTP server that the coding agents' hooks post to. It listens on
// 127.0.0.1 only.

#include <QString>
#include <QtGlobal>
#include <expected>
#include <memory>

class QTcpServer;

namespace brx {

// Still missing: reading hook requests, checking each request's hook token
// and handing hook events to the model; until then every request is answered
// with "503 Service Unavailable".
class LocalHTTPServer {
  public:
    LocalHTTPServer();
    ~LocalHTTPServer();
    LocalHTTPServer(const LocalHTTPServer&) = delete;
    LocalHTTPServer& operator=(const LocalHTTPServer&) = delete;

    // Listens on 127.0.0.1 at `port`; the failure's description otherwise
    // (for example when another program holds the port).
    std::expected<void, QString> start(quint16 port);
    quint16 port() const;

  private:
    std::unique_ptr<QTcpServer> server_;
};

} // namespace brx

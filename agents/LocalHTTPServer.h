#pragma once

// The local HTTP server that the coding agents' hooks post to. It listens on
// 127.0.0.1 only, reads one request per connection and closes the
// connection after its answer.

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
// answered with status 503.
class LocalHTTPServer {
  public:
    // What one client may hold of the server. Any local program can connect,
    // so none of them may run the process out of file descriptors or memory.
    struct Limits {
        // Connections open at once; one more is closed as soon as it comes.
        int connections = 128;
        // Seconds from a connection's start until its request is whole; past
        // that it is closed without an answer.
        double readSeconds = 10;
        // The request line and the headers, with the blank line after them;
        // more is answered with 431.
        qsizetype headBytes = 64 * 1024;
        // The body (its Content-Length); more is answered with 413.
        qsizetype bodyBytes = 1024 * 1024;
    };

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
    Limits limits_;
    int open_ = 0;
    std::unique_ptr<QTcpServer> server_;
};

} // namespace brx

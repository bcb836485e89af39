#pragma once

// Many idle connections to a local listener, held by a child process so that
// they count against its open files, not the test's.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <sys/types.h>
#include <vector>

namespace brx::test {

class ConnectionFlood {
  public:
    // `count` idle connections (4,096 at most) to 127.0.0.1:`port`, or to
    // the local socket `path`, of which the listener is expected to keep
    // `kept` open. With `requests`, connection i sends requests[i % size]
    // as it is made and then waits like the others.
    static ConnectionFlood toPort(quint16 port, int count, int kept, const std::vector<QByteArray>& requests = {});
    static ConnectionFlood toSocket(const QString& path, int count, int kept);
    ConnectionFlood(ConnectionFlood&& other) noexcept;
    ConnectionFlood& operator=(ConnectionFlood&&) = delete;
    // Ends the child and with it every connection.
    ~ConnectionFlood();

    // Runs the event loop until the listener has taken every connection and
    // closed all but `kept` of them; false after `ms`.
    bool made(int ms = 30000);

  private:
    ConnectionFlood(pid_t child, int ready) : child_(child), ready_(ready) {}
    pid_t child_ = -1;
    int ready_ = -1;
};

// The soft limit of open files lowered to `soft` while this lives (as a
// desktop starts programs), then put back.
class ScopedOpenFilesLimit {
  public:
    explicit ScopedOpenFilesLimit(quint64 soft);
    ~ScopedOpenFilesLimit();
    ScopedOpenFilesLimit(const ScopedOpenFilesLimit&) = delete;
    ScopedOpenFilesLimit& operator=(const ScopedOpenFilesLimit&) = delete;
    // The hard limit: a flood of `count` needs room for it in its child.
    static quint64 hard();

  private:
    quint64 before_ = 0;
};

} // namespace brx::test

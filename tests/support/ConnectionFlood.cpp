#include "tests/support/ConnectionFlood.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brx::test {

namespace {

// The most connections a flood makes.
constexpr int kMostConnections = 4096;
pollfd connections[kMostConnections];

// Forks a child that makes `count` connections to `address`, waits until
// the listener has closed all but `kept` of them, tells so by writing one
// byte to a pipe and waits to be killed; after the fork the child makes
// system calls only. The child and the pipe's read end.
std::pair<pid_t, int> flood(const sockaddr* address, socklen_t size, int family, int count, int kept,
                            const std::vector<QByteArray>& requests = {}) {
    int pipeEnds[2];
    if (count > kMostConnections || ::pipe2(pipeEnds, O_CLOEXEC) != 0) return {-1, -1};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // Gone with the test, whatever ends it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        int open = 0;
        for (int i = 0; i < count; ++i) {
            const int s = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (s < 0) continue;
            if (::connect(s, address, size) != 0) {
                ::close(s);
                continue;
            }
            if (!requests.empty()) {
                const QByteArray& request = requests[std::size_t(i) % requests.size()];
                for (qsizetype sent = 0; sent < request.size();) {
                    const ssize_t n = ::send(s, request.constData() + sent, std::size_t(request.size() - sent),
                                             MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += n;
                }
            }
            connections[open++] = pollfd{s, POLLIN, 0};
        }
        for (int left = open; left > kept;) {
            if (::poll(connections, nfds_t(open), -1) <= 0) continue;
            for (int i = 0; i < open; ++i) {
                if (connections[i].fd < 0 || connections[i].revents == 0) continue;
                char byte = 0;
                const ssize_t got = ::recv(connections[i].fd, &byte, 1, MSG_DONTWAIT);
                if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                    ::close(connections[i].fd);
                    connections[i].fd = -1;
                    --left;
                }
            }
        }
        const char done = 'x';
        if (::write(pipeEnds[1], &done, 1) != 1) ::_exit(1);
        while (true) ::pause();
    }
    ::close(pipeEnds[1]);
    if (child < 0) {
        ::close(pipeEnds[0]);
        return {-1, -1};
    }
    ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    return {child, pipeEnds[0]};
}

} // namespace

ConnectionFlood ConnectionFlood::toPort(quint16 port, int count, int kept, const std::vector<QByteArray>& requests) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto [child, ready] =
        flood(reinterpret_cast<sockaddr*>(&address), sizeof address, AF_INET, count, kept, requests);
    return ConnectionFlood(child, ready);
}

ConnectionFlood ConnectionFlood::toSocket(const QString& path, int count, int kept) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
    const auto [child, ready] = flood(reinterpret_cast<sockaddr*>(&address), sizeof address, AF_UNIX, count, kept);
    return ConnectionFlood(child, ready);
}

ConnectionFlood::ConnectionFlood(ConnectionFlood&& other) noexcept : child_(other.child_), ready_(other.ready_) {
    other.child_ = -1;
    other.ready_ = -1;
}

ConnectionFlood::~ConnectionFlood() {
    if (child_ > 0) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
    if (ready_ >= 0) ::close(ready_);
}

bool ConnectionFlood::made(int ms) {
    if (ready_ < 0) return false;
    // The listener takes the connections on this thread's event loop, as fast
    // as it can (no pause between turns).
    QElapsedTimer timer;
    timer.start();
    char done = 0;
    while (::read(ready_, &done, 1) != 1) {
        if (timer.hasExpired(ms)) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

ScopedOpenFilesLimit::ScopedOpenFilesLimit(quint64 soft) {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    before_ = limit.rlim_cur;
    limit.rlim_cur = std::min<rlim_t>(soft, limit.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

ScopedOpenFilesLimit::~ScopedOpenFilesLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = before_;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

quint64 ScopedOpenFilesLimit::hard() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_max;
}

} // namespace brx::test

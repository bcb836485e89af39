#include "agents/LocalHTTPServer.h"

#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace brx {
namespace {

// The start of a hook's request, up to its headers, naming `host`.
QByteArray post(const QByteArray& host) { return "POST /hooks/claude HTTP/1.1\r\nHost: " + host + "\r\n"; }

// A server with small caps on a fake clock, on a free port.
struct SmallServer {
    explicit SmallServer(LocalHTTPServer::Limits limits) : server(clock, limits) {
        EXPECT_TRUE(server.start(0));
    }
    // Connects a client and waits until the server has taken the connection
    // (its read deadline is set then).
    std::unique_ptr<QTcpSocket> connect() {
        auto client = std::make_unique<QTcpSocket>();
        const int waits = clock.pendingWaits();
        client->connectToHost(QHostAddress::LocalHost, server.port());
        EXPECT_TRUE(test::spinUntil([&] { return clock.pendingWaits() > waits; }));
        return client;
    }
    // A hook's request to this server, up to its headers.
    QByteArray post() const { return brx::post("127.0.0.1:" + QByteArray::number(server.port())); }
    test::FakeClock clock;
    LocalHTTPServer server;
};

// What the server answered before it closed the connection.
QByteArray answerTo(QTcpSocket& client) {
    QByteArray answer;
    EXPECT_TRUE(test::spinUntil([&] {
        answer += client.readAll();
        return client.state() == QAbstractSocket::UnconnectedState;
    }));
    return answer + client.readAll();
}

LocalHTTPServer::Limits smallLimits(int connections) {
    LocalHTTPServer::Limits limits;
    limits.connections = connections;
    limits.readSeconds = 5;
    limits.headBytes = 128;
    limits.bodyBytes = 16;
    return limits;
}

TEST(LocalHTTPServer, EachCapEndsItsRequest) {
    struct Row {
        const char* what;
        QByteArray sent;
        double wait; // seconds on the clock after sending
        QByteArray answer; // the start of the status line; empty: closed without one
    };
    SmallServer s(smallLimits(4));
    const QByteArray kPost = s.post();
    const QByteArray port = QByteArray::number(s.server.port());
    const Row rows[] = {
        {"a whole request", kPost + "Content-Length: 16\r\n\r\n" + QByteArray(16, 'x'), 0, "HTTP/1.1 503 "},
        {"a head past its cap", kPost + "X-Pad: " + QByteArray(100, 'a') + "\r\n\r\n", 0, "HTTP/1.1 431 "},
        {"a head that never ends", kPost + "X-Pad: " + QByteArray(200, 'a'), 0, "HTTP/1.1 431 "},
        {"a body past its cap", kPost + "Content-Length: 17\r\n\r\n", 0, "HTTP/1.1 413 "},
        {"a negative length", kPost + "Content-Length: -1\r\n\r\n", 0, "HTTP/1.1 400 "},
        {"a request line of one word", "POST\r\n\r\n", 0, "HTTP/1.1 400 "},
        {"nothing by the read deadline", "", 5, ""},
        {"half a head by the read deadline", kPost, 5, ""},
        {"part of the body by the read deadline", kPost + "Content-Length: 16\r\n\r\nabc", 5, ""},
        // A web page whose host name was made to point here sends its own
        // name: the server never hands it to the hooks.
        {"localhost with the port, in any case", post("LocalHost:" + port) + "\r\n", 0, "HTTP/1.1 503 "},
        {"another host", post("attacker.example:" + port) + "\r\n", 0, "HTTP/1.1 403 "},
        {"our address without the port", post("127.0.0.1") + "\r\n", 0, "HTTP/1.1 403 "},
        {"our address with another port", post("127.0.0.1:1") + "\r\n", 0, "HTTP/1.1 403 "},
        {"no host", "POST /hooks/claude HTTP/1.1\r\n\r\n", 0, "HTTP/1.1 400 "},
        {"two hosts", kPost + "Host: attacker.example\r\n\r\n", 0, "HTTP/1.1 400 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<QTcpSocket> client = s.connect();
        client->write(row.sent);
        client->flush();
        if (row.wait > 0) {
            // The bytes are in before the deadline, which they do not move.
            QCoreApplication::processEvents();
            s.clock.advance(row.wait);
        }
        const QByteArray answer = answerTo(*client);
        if (row.answer.isEmpty())
            EXPECT_EQ(answer, QByteArray());
        else
            EXPECT_TRUE(answer.startsWith(row.answer)) << answer.toStdString();
    }
}

TEST(LocalHTTPServer, ConnectionsPastTheCapAreClosedAtOnce) {
    SmallServer s(smallLimits(2));
    const QByteArray kPost = s.post();
    std::unique_ptr<QTcpSocket> first = s.connect();
    std::unique_ptr<QTcpSocket> second = s.connect();

    QTcpSocket third;
    third.connectToHost(QHostAddress::LocalHost, s.server.port());
    EXPECT_EQ(answerTo(third), QByteArray());

    // Those within the cap are served, and a closed one makes room again.
    first->write(kPost + "\r\n");
    EXPECT_TRUE(answerTo(*first).startsWith("HTTP/1.1 503 "));
    EXPECT_TRUE(test::spinUntil([&] {
        QTcpSocket next;
        next.connectToHost(QHostAddress::LocalHost, s.server.port());
        next.write(kPost + "\r\n");
        return answerTo(next).startsWith("HTTP/1.1 503 ");
    }));
}

TEST(LocalHTTPServer, ARequestInManySmallWritesIsAnsweredOnceWhole) {
    SmallServer s(LocalHTTPServer::Limits{});
    std::unique_ptr<QTcpSocket> client = s.connect();
    const QByteArray request = s.post() + "Content-Type: application/json\r\nContent-Length: 26\r\n\r\n" +
                               R"({"hook_event_name":"Stop"})";
    for (const char byte : request) {
        client->write(&byte, 1);
        client->flush();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(answerTo(*client).startsWith("HTTP/1.1 503 "));
}

} // namespace
} // namespace brx

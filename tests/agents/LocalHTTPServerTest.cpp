#include "agents/HookRoutes.h"
#include "agents/LocalHTTPServer.h"
#include "platform/LocalListener.h"

#include "tests/support/Async.h"
#include "tests/support/ConnectionFlood.h"
#include "tests/support/FakeClock.h"

#include <QCoreApplication>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <vector>
#include <unistd.h>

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

// The reserve counts the descriptors held, not the new socket's number: a
// connection whose socket falls in a hole far below the limit is turned away
// all the same while too many are held.
TEST(LocalHTTPServer, ConnectionsAreClosedWhileTheDescriptorsHeldRunLow) {
    SmallServer s(smallLimits(8));
    const QByteArray kPost = s.post();
    constexpr int kLimit = 512;
    // Sockets the tests before closed go first; a few past the reserve, so
    // that one more closing does not matter.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<int> taken;
    {
        const test::ScopedOpenFilesLimit low(kLimit);
        while (openDescriptors().value_or(kLimit) < kLimit - kSpareDescriptors + 4) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            taken.push_back(fd);
        }
        // Two holes low down: one for the client's socket, one for the
        // server's end of it.
        ::close(taken[0]);
        ::close(taken[1]);
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, s.server.port());
        EXPECT_EQ(answerTo(client), QByteArray());
        EXPECT_EQ(s.server.reading(), 0);
        for (std::size_t i = 2; i < taken.size(); ++i) ::close(int(taken[i]));
    }
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, s.server.port());
    client.write(kPost + "\r\n");
    EXPECT_TRUE(answerTo(client).startsWith("HTTP/1.1 503 "));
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

// The server as the agents' clients meet it: raw sockets against a server
// whose handler records what reached it.


// A server on a free port whose handler answers 200 with the body it got,
// or, for a path under "/wait", waits 300 s on the fake clock for an answer
// and notes whether the client's hang-up ended the wait.
struct RecordingServer {
    RecordingServer()
        : server(clock, LocalHTTPServer::Limits{},
                 [this](HTTPRequest request, CancelToken hungUp) { return handle(std::move(request), hungUp); },
                 agents::cancelsOnHangUp) {
        EXPECT_TRUE(server.start(0));
    }

    QCoro::Task<HTTPResponse> handle(HTTPRequest request, CancelToken hungUp) {
        requests.push_back(request);
        if (request.path.startsWith(QLatin1StringView("/hooks/"))) {
            ++waiting;
            const bool waitedOut = co_await sleepFor(clock, 300, hungUp);
            --waiting;
            (waitedOut ? waitedOutCount : hungUpCount)++;
        }
        co_return HTTPResponse{200, "application/json", request.body};
    }

    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(server.port()); }
    QByteArray post(const QByteArray& path, const QByteArray& headers = {}) const {
        return "POST " + path + " HTTP/1.1\r\nHost: " + host() + "\r\n" + headers;
    }
    std::unique_ptr<QTcpSocket> connect() const {
        auto client = std::make_unique<QTcpSocket>();
        client->connectToHost(QHostAddress::LocalHost, server.port());
        EXPECT_TRUE(client->waitForConnected(5000));
        return client;
    }

    test::FakeClock clock;
    LocalHTTPServer server;
    std::vector<HTTPRequest> requests;
    int waiting = 0;
    int waitedOutCount = 0;
    int hungUpCount = 0;
};

TEST(HookServer, RawRequestsAreAnsweredOnceWholeOrClosedAtOnce) {
    struct Row {
        const char* what;
        QByteArray head; // after the Host line
        QByteArray body;
        bool bytePerPacket;
        QByteArray status; // the start of the answer; empty: closed without one
        qsizetype bodyHandedOn; // -1: the handler never runs
    };
    const QByteArray mib(1024 * 1024, 'x');
    const Row rows[] = {
        {"one byte per packet", "Content-Length: 26\r\n\r\n", R"({"hook_event_name":"Stop"})", true,
         "HTTP/1.1 200 OK", 26},
        {"a body of 1,048,576 bytes", "Content-Length: 1048576\r\n\r\n", mib, false, "HTTP/1.1 200 OK", mib.size()},
        {"a body of 1,048,577 bytes", "Content-Length: 1048577\r\n\r\n", mib + "x", false, "HTTP/1.1 413 ", -1},
        {"a length of -1", "Content-Length: -1\r\n\r\n", "x", false, "HTTP/1.1 400 ", -1},
        {"a length that is no number", "Content-Length: abc\r\n\r\n", "x", false, "HTTP/1.1 400 ", -1},
        {"a length of 20 digits", "Content-Length: 99999999999999999999\r\n\r\n", "x", false, "HTTP/1.1 413 ", -1},
        {"a chunked body", "Transfer-Encoding: chunked\r\n\r\n", "5\r\nhello\r\n0\r\n\r\n", false, "HTTP/1.1 400 ",
         -1},
        {"a header that is not UTF-8", "X-Name: \xff\xfe\r\n\r\n", {}, false, "HTTP/1.1 400 ", -1},
        // A second request after the body is never read as one.
        {"bytes after the body", "Content-Length: 5\r\n\r\n", "helloGET / HTTP/1.1\r\nHost: x\r\n\r\n", false,
         "HTTP/1.1 200 OK", 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RecordingServer s;
        std::unique_ptr<QTcpSocket> client = s.connect();
        const QByteArray bytes = s.post("/mcp/claude", row.head) + row.body;
        if (row.bytePerPacket) {
            for (const char byte : bytes) {
                client->write(&byte, 1);
                client->flush();
                QCoreApplication::processEvents();
            }
        } else {
            client->write(bytes);
        }
        const QByteArray answer = answerTo(*client);
        if (row.status.isEmpty())
            EXPECT_EQ(answer, QByteArray());
        else
            EXPECT_TRUE(answer.startsWith(row.status)) << answer.left(200).toStdString();
        ASSERT_EQ(s.requests.size(), row.bodyHandedOn < 0 ? 0u : 1u);
        if (row.bodyHandedOn >= 0) {
            EXPECT_EQ(s.requests.front().body.size(), row.bodyHandedOn);
            EXPECT_EQ(s.requests.front().path, u"/mcp/claude");
            EXPECT_TRUE(answer.endsWith(s.requests.front().body));
        }
    }
}

TEST(HookServer, ALineEndedByALineFeedAloneIsClosedBeforeTheHeadEnds) {
    RecordingServer s;
    std::unique_ptr<QTcpSocket> client = s.connect();
    client->write("POST /mcp/claude HTTP/1.1\nHost: " + s.host() + "\n");
    EXPECT_TRUE(answerTo(*client).startsWith("HTTP/1.1 400 "));
    EXPECT_TRUE(s.requests.empty());
}

TEST(HookServer, AClientThatLeavesBeforeTheBodyEndsGetsNothingAndHoldsNothing) {
    RecordingServer s;
    std::unique_ptr<QTcpSocket> client = s.connect();
    client->write(s.post("/mcp/claude", "Content-Length: 10\r\n\r\n") + "abc");
    ASSERT_TRUE(test::spinUntil([&] { return s.server.reading() == 1; }));
    client->disconnectFromHost();
    EXPECT_TRUE(test::spinUntil([&] { return s.server.reading() == 0; }));
    EXPECT_TRUE(s.requests.empty());
}

TEST(HookServer, IdleConnectionsAreClosedAtTheReadDeadlineAndWaitingAsksDoNotCount) {
    RecordingServer s;
    const int cap = LocalHTTPServer::Limits{}.connections;
    // An ask that waits on the user holds its connection but no place.
    std::unique_ptr<QTcpSocket> asking = s.connect();
    asking->write(s.post("/hooks/claude", "Content-Length: 0\r\n\r\n"));
    ASSERT_TRUE(test::spinUntil([&] { return s.waiting == 1; }));

    test::ConnectionFlood flood = test::ConnectionFlood::toPort(s.server.port(), 200, cap);
    ASSERT_TRUE(flood.made());
    EXPECT_EQ(s.server.reading(), cap);
    s.clock.advance(LocalHTTPServer::Limits{}.readSeconds);
    EXPECT_TRUE(test::spinUntil([&] { return s.server.reading() == 0; }));
    // The ask is still there and still gets its answer.
    EXPECT_EQ(asking->state(), QAbstractSocket::ConnectedState);
    s.clock.advance(300);
    // (The flood's child shares the server's descriptors from before it
    // started, so the connection closes only when the child ends.)
    QByteArray answer;
    EXPECT_TRUE(test::spinUntil([&] {
        answer += asking->readAll();
        return answer.startsWith("HTTP/1.1 200 OK");
    })) << answer.toStdString();
}

TEST(HookServer, ListensOnLoopbackOnlyAndIsItsPortsOneListener) {
    RecordingServer s;
    EXPECT_EQ(loopbackListenerOwner(s.server.port()), ::getuid());
    QHostAddress lan;
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) lan = address;
    if (lan.isNull()) GTEST_SKIP() << "this machine has no network address besides loopback";
    QTcpSocket client;
    client.connectToHost(lan, s.server.port());
    EXPECT_FALSE(client.waitForConnected(5000));
    EXPECT_EQ(client.error(), QAbstractSocket::ConnectionRefusedError);
}

TEST(HookServer, OnlyACodexClientThatHangsUpEndsItsWait) {
    struct Row {
        const char* path;
        int hungUp;
        int waitedOut;
    };
    for (const Row& row : {Row{"/hooks/codex", 1, 0}, Row{"/hooks/claude", 0, 1}, Row{"/hooks/cursor", 0, 1}}) {
        SCOPED_TRACE(row.path);
        RecordingServer s;
        {
            std::unique_ptr<QTcpSocket> client = s.connect();
            client->write(s.post(row.path, "Content-Length: 2\r\n\r\n{}"));
            ASSERT_TRUE(test::spinUntil([&] { return s.waiting == 1; }));
            client->disconnectFromHost();
        }
        if (row.hungUp) {
            EXPECT_TRUE(test::spinUntil([&] { return s.hungUpCount == 1; }));
        } else {
            // The wait runs its course; its answer goes nowhere.
            QCoreApplication::processEvents();
            s.clock.advance(300);
            EXPECT_TRUE(test::spinUntil([&] { return s.waitedOutCount == 1; }));
        }
        EXPECT_EQ(s.hungUpCount, row.hungUp);
        EXPECT_EQ(s.waitedOutCount, row.waitedOut);
    }
}

// A client that only closes its sending side has gone as well.
TEST(HookServer, ACodexClientThatClosesItsSendingSideHasGone) {
    RecordingServer s;
    std::unique_ptr<QTcpSocket> client = s.connect();
    client->write(s.post("/hooks/codex", "Content-Length: 2\r\n\r\n{}"));
    ASSERT_TRUE(test::spinUntil([&] { return s.waiting == 1; }));
    client->flush();
    ::shutdown(int(client->socketDescriptor()), SHUT_WR);
    EXPECT_TRUE(test::spinUntil([&] { return s.hungUpCount == 1; }));
}

TEST(ListenerOwner, IsReadFromTheSystemsTableOfListeners) {
    const QByteArray head = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";
    const auto line = [](const char* local, const char* state, const char* uid) {
        return QByteArray("   0: ") + local + " 00000000:0000 " + state + " 00000000:00000000 00:00000000 00000000  " +
               uid + "        0 12345 1 0000000000000000 100 0 0 10 0\n";
    };
    struct Row {
        const char* what;
        QByteArray table;
        std::optional<uint> owner;
    };
    const Row rows[] = {
        {"another user on loopback", head + line("0100007F:B8D9", "0A", "1001"), 1001u},
        {"on every address", head + line("00000000:B8D9", "0A", "1002"), 1002u},
        {"a connection, not a listener", head + line("0100007F:B8D9", "01", "1001"), std::nullopt},
        {"another port", head + line("0100007F:B8DA", "0A", "1001"), std::nullopt},
        {"another address", head + line("0101A8C0:B8D9", "0A", "1001"), std::nullopt},
        {"the second line", head + line("0100007F:0050", "0A", "7") + line("0100007F:B8D9", "0A", "8"), 8u},
        {"nothing", head, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(loopbackListenerOwner(47321, row.table), row.owner) << row.what;
}

} // namespace
} // namespace brx

/*
 * Runs a SlackSocket against local servers: an HTTP server hands out the socket address, and a
 * web-socket server plays Slack's end of the connection. The fixture collects what the socket
 * reports in vectors and counters, which the tests then compare. Waits such as the backoff and the
 * ping deadline pass only when a test advances the fake clock, while network traffic takes real
 * time, so tests spin or settle before they move the clock on. A test that needs another answer
 * for the address registers it before the attempt that should get it. After each test the fixture
 * cancels the socket, waits for its task to end and searches the log for the ticket and the app
 * token.
 */
#include "foundation/HttpClient.h"
#include "slack/SlackSocket.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeSocketServer.h"
#include "tests/support/LogCapture.h"

#include <QCryptographicHash>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

const QString kOpen = QStringLiteral("/api/apps.connections.open");
const QString kAppToken = QStringLiteral("xapp-1-secret");
const QString kTicket = QStringLiteral("ticket-5ecret");

// The event is pasted in as raw JSON, so it must be a complete object. The last two bytes close
// the payload and the envelope; the test with oversized frames relies on that to insert padding
// just before them.
QByteArray envelope(const char* id, const char* event) {
    return R"({"type":"events_api","envelope_id":")" + QByteArray(id) + R"(","payload":{"event":)" + event + "}}";
}
const char* kMessage = R"({"type":"message","channel":"C1","user":"U1","text":"hi","ts":"1712000000.000100"})";

// A web-socket server that opens connections and then reads nothing: it
// answers no ping.
class SilentSocketServer {
public:
    // Port 0 lets the system pick a free port, which url() reads back. One newConnection signal
    // can stand for several waiting connections, hence the loop.
    SilentSocketServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { read(s); });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1/silent").arg(server_.serverPort())); }
    int opened = 0;

private:
    // Does the web-socket handshake by hand. The request may arrive in pieces, so the bytes are
    // gathered per connection until the blank line that ends the headers. From then on input is
    // read and thrown away: the connection stays open, but a ping gets no pong.
    void read(QTcpSocket* s) {
        if (open_.contains(s)) {
            s->readAll();
            return;
        }
        QByteArray& request = requests_[s];
        request += s->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        QByteArray key;
        // Header names may come in any case, so the line is lowered for the match only; the key
        // itself is case-sensitive and is cut from the original line. 18 is the length of
        // "sec-websocket-key:", and trimmed() also removes the "\r" left by splitting at "\n".
        for (const QByteArray& line : request.split('\n'))
            if (line.toLower().startsWith("sec-websocket-key:"))
                key = line.mid(18).trimmed();
        // The web-socket protocol fixes this text and the hash. A client compares the result with
        // its own and gives up the handshake if they differ.
        const QByteArray accept =
            QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
        s->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                 "Sec-WebSocket-Accept: " + accept + "\r\n\r\n");
        // Counted only once the upgrade is answered, so a test that waits for opened == 1 knows
        // the handshake reply has been written.
        open_.insert(s);
        ++opened;
    }
    QTcpServer server_;
    QSet<QTcpSocket*> open_;
    QMap<QTcpSocket*, QByteArray> requests_;
};

class SlackSocketTest : public ::testing::Test {
protected:
    SlackSocketTest() {
        // Slack greets every connection.
        sockets.onConnection = [this] {
            if (greet)
                sockets.send(R"({"type":"hello","num_connections":1})");
        };
        answerWithSocket();
        // A status without a value reports a working connection, a text reports a failure. Both
        // kinds go into one list, so its order and length show exactly what was reported.
        notices.onStatus = [this](std::optional<QString> s) { statuses.push_back(std::move(s)); };
        notices.onAlive = [this] { ++alive; };
        notices.onClock = [this](Timestamp slack, Timestamp here) { clocks.emplace_back(slack, here); };
        notices.onEvent = [this](const SlackMessageEvent& e) { events.push_back(e); };
    }

    // Sets the answer for the next request for an address. Calling it again, or registering
    // another reply for kOpen, changes what later attempts get. The ticket is put into the address
    // so that TearDown has something to look for in the log.
    void answerWithSocket(QList<QPair<QByteArray, QByteArray>> headers = {}) {
        Reply r = Reply::json(200, R"({"ok":true,"url":")" +
                                       sockets.url(QStringLiteral("/link/?ticket=") + kTicket + "&app_id=A1").toEncoded() +
                                       R"("})");
        r.headers.append(headers);
        http.on("POST", kOpen, r);
    }

    // The task goes on using notices and stop, so both are members and TearDown waits for the task
    // before they are destroyed.
    void start() { running = socket.run(notices, stop); }

    // This and statusesReach also pass when there are more than n. Tests that must rule out extra
    // ones compare the exact number afterwards.
    bool connectionsReach(int n) { return test::spinUntil([&] { return sockets.connections() >= n; }); }
    bool statusesReach(std::size_t n) { return test::spinUntil([&] { return statuses.size() >= n; }); }
    // Gives network events a short real time to arrive. It serves where no condition can be waited
    // for: to show that nothing happened, or to let a ping and its pong travel before the clock
    // moves.
    static void settle() { QTest::qWait(60); }

    // Cancelling must end the task whatever state the test left it in, in a backoff wait or on an
    // open connection. The log check runs here so that each test of the fixture also covers its
    // own log lines.
    void TearDown() override {
        stop.cancel();
        EXPECT_TRUE(test::spinUntil([&] { return running.isReady(); }, 2000))
            << "the connection never ended on cancel";
        for (const std::string& line : log.lines) {
            EXPECT_EQ(line.find(kTicket.toStdString()), std::string::npos) << line;
            EXPECT_EQ(line.find(kAppToken.toStdString()), std::string::npos) << line;
        }
    }

    // The order of the members matters. client is built from clock, and socket from client, clock
    // and the address of http, so those come first. running is declared after socket and is
    // therefore destroyed before it.
    test::LogCapture log;
    test::FakeClock clock;
    FakeHttpServer http;
    test::FakeSocketServer sockets;
    HttpClient client{clock};
    SlackSocket socket{client, clock, http.url(QStringLiteral("/api")), kAppToken};
    bool greet = true;
    CancelToken stop;
    SlackSocket::Notices notices;
    QCoro::Task<> running;

    std::vector<std::optional<QString>> statuses;
    int alive = 0;
    std::vector<std::pair<Timestamp, Timestamp>> clocks;
    std::vector<SlackMessageEvent> events;
};

TEST_F(SlackSocketTest, EnvelopesAreAcknowledgedAndMessagesHandedOn) {
    start();
    ASSERT_TRUE(statusesReach(1));
    EXPECT_EQ(statuses[0], std::nullopt);
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(http.requests()[0].header("Authorization"), "Bearer " + kAppToken.toUtf8());
    // The token travels in the header alone.
    EXPECT_TRUE(http.requests()[0].body.isEmpty());
    EXPECT_EQ(sockets.requestUrls()[0].query(), "ticket=" + kTicket + "&app_id=A1");

    sockets.send(envelope("E1", kMessage));
    sockets.send(envelope("E1", kMessage)); // Slack's resend: handed on again
    sockets.send(envelope("E2", R"({"type":"reaction_added","user":"U1"})"));
    sockets.send(R"({"type":"interactive","envelope_id":"E3"})");
    // A binary frame is read like a text frame: E4 is acknowledged and its message handed on.
    sockets.sendBinary(envelope("E4", kMessage));
    ASSERT_TRUE(test::spinUntil([&] { return sockets.received().size() >= 5; }));
    EXPECT_EQ(sockets.received(), QStringList({R"({"envelope_id":"E1"})", R"({"envelope_id":"E1"})",
                                               R"({"envelope_id":"E2"})", R"({"envelope_id":"E3"})",
                                               R"({"envelope_id":"E4"})"}));
    // Five envelopes give five acknowledgements but only three events: E1 twice and E4. The
    // reaction and the interactive envelope are acknowledged and go no further.
    ASSERT_TRUE(test::spinUntil([&] { return events.size() >= 3; }));
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].text, "hi");
    EXPECT_EQ(events[0].channel, "C1");
    // One for each envelope. The hello came in before them and is not counted, or this would be 6.
    EXPECT_EQ(alive, 5);
    EXPECT_EQ(statuses.size(), 1u);
    EXPECT_EQ(sockets.connections(), 1);
}

TEST_F(SlackSocketTest, ADisconnectAndADroppedConnectionReconnectAfterTheBackoff) {
    start();
    ASSERT_TRUE(statusesReach(1));

    // Slack's notice: the socket closes (going away) and comes back after a
    // second, with no failure reported.
    sockets.send(R"({"type":"disconnect","reason":"refresh_requested"})");
    // Wait for the close before moving the clock, so that the second until the next attempt is
    // already running when the 0.99 is added.
    ASSERT_TRUE(test::spinUntil([&] { return sockets.openConnections() == 0; }));
    clock.advance(0.99);
    settle();
    EXPECT_EQ(sockets.connections(), 1);
    clock.advance(0.01);
    ASSERT_TRUE(connectionsReach(2));
    ASSERT_TRUE(statusesReach(2));
    // Two working connections with no failure text between them.
    EXPECT_EQ(statuses, (std::vector<std::optional<QString>>{std::nullopt, std::nullopt}));
    ASSERT_TRUE(test::spinUntil([&] { return !sockets.closeCodes().isEmpty(); }));
    EXPECT_EQ(sockets.closeCodes()[0], 1001);

    // The server drops the connection: a failure, then the next attempt after
    // the backoff, which the hello had reset to one second.
    sockets.drop();
    ASSERT_TRUE(statusesReach(3));
    EXPECT_EQ(statuses[2], QStringLiteral("The connection to Slack was lost."));
    clock.advance(0.99);
    settle();
    EXPECT_EQ(sockets.connections(), 2);
    clock.advance(0.01);
    ASSERT_TRUE(connectionsReach(3));
    ASSERT_TRUE(statusesReach(4));
    EXPECT_EQ(statuses[3], std::nullopt);
}

// Each round steps to just before the end of the wait and then over it. For a wait of 8, 7.99 must
// bring no new request and the last 0.01 must bring one. The waits double up to 32, and the next
// is 60 instead of 64.
TEST_F(SlackSocketTest, FailedAttemptsWaitLongerEachTimeUpToAMinuteAndAHelloResetsTheWait) {
    http.on("POST", kOpen, Reply::json(200, R"({"ok":false,"error":"invalid_auth"})"));
    start();
    const double waits[] = {1, 2, 4, 8, 16, 32, 60, 60};
    int attempts = 1;
    for (const double wait : waits) {
        // The first attempt needs no wait, so attempts starts at 1. Each failed attempt reports
        // one status; seeing it first makes sure the attempt is over before the clock moves.
        ASSERT_TRUE(statusesReach(std::size_t(attempts)));
        EXPECT_EQ(http.count(kOpen), attempts);
        clock.advance(wait - 0.01);
        settle();
        EXPECT_EQ(http.count(kOpen), attempts) << wait;
        clock.advance(0.01);
        ++attempts;
    }
    ASSERT_TRUE(statusesReach(std::size_t(attempts)));
    EXPECT_EQ(statuses[0], QStringLiteral("Lost connection to Slack."));

    // An answer without an error word, then one that works.
    http.on("POST", kOpen, Reply::json(200, R"({"ok":false})"));
    // The wait is at its cap by now, so 60 brings on each further attempt.
    clock.advance(60);
    ASSERT_TRUE(statusesReach(std::size_t(attempts + 1)));
    EXPECT_EQ(statuses.back(), QStringLiteral("Slack returned 200: apps.connections.open failed"));
    answerWithSocket();
    clock.advance(60);
    ASSERT_TRUE(connectionsReach(1));
    ASSERT_TRUE(test::spinUntil([&] { return statuses.back() == std::nullopt; }));
    // Without the hello this would still be 60.
    EXPECT_EQ(socket.backoff(), 1);
}

// The answer says ok, but its address is https. The attempt ends with the same text as an answer
// without an error word, and nothing connects.
TEST_F(SlackSocketTest, AddressesOtherThanWebSocketsAreRefused) {
    http.on("POST", kOpen, Reply::json(200, R"({"ok":true,"url":"https://example.com/x"})"));
    start();
    ASSERT_TRUE(statusesReach(1));
    EXPECT_EQ(statuses[0], QStringLiteral("Slack returned 200: apps.connections.open failed"));
    EXPECT_EQ(sockets.connections(), 0);
}

TEST_F(SlackSocketTest, SlacksDateGivesTheClockPair) {
    answerWithSocket({{"Date", "Wed, 21 Oct 2026 07:28:00 GMT"}});
    start();
    ASSERT_TRUE(statusesReach(1));
    ASSERT_EQ(clocks.size(), 1u);
    // The same moment as the Date header above, in Unix seconds. The second half of the pair is
    // the local time, which has not moved since the start.
    EXPECT_EQ(clocks[0].first, Timestamp::fromUnixSeconds(1792567680));
    EXPECT_EQ(clocks[0].second, clock.now());

    // No readable date: no pair, the connection goes ahead.
    answerWithSocket({{"Date", "yesterday"}});
    sockets.send(R"({"type":"disconnect"})");
    ASSERT_TRUE(test::spinUntil([&] { return sockets.openConnections() == 0; }));
    clock.advance(1);
    ASSERT_TRUE(statusesReach(2));
    EXPECT_EQ(clocks.size(), 1u);
}

TEST_F(SlackSocketTest, AStoppedSocketClosesAndReportsNothingMore) {
    start();
    ASSERT_TRUE(statusesReach(1));
    stop.cancel();
    ASSERT_TRUE(test::spinUntil([&] { return running.isReady(); }));
    ASSERT_TRUE(test::spinUntil([&] { return sockets.openConnections() == 0; }));
    EXPECT_EQ(sockets.closeCodes().value(0), 1001);
    // Longer than the 60-second cap of the backoff, so a retry still waiting would have come due.
    clock.advance(300);
    settle();
    EXPECT_EQ(statuses.size(), 1u);
    EXPECT_EQ(sockets.connections(), 1);

    // Stopped while the address is being asked for: nothing is reported.
    SlackSocket other(client, clock, http.url(QStringLiteral("/api")), kAppToken);
    http.on("POST", kOpen, Reply::hang());
    CancelToken stopOther;
    QCoro::Task<> task = other.run(notices, stopOther);
    // The first request came from the fixture's socket. The second shows that this one is now
    // waiting for its answer, the moment the cancel is meant to hit.
    ASSERT_TRUE(test::spinUntil([&] { return http.count(kOpen) == 2; }));
    stopOther.cancel();
    ASSERT_TRUE(test::spinUntil([&] { return task.isReady(); }));
    EXPECT_EQ(statuses.size(), 1u);
}

// The clock stops at 30, 40, 70 and 80. A ping is due 30 seconds into a quiet stretch and its pong
// must be in 10 seconds later. Without the settle between, the pong might still be on its way when
// the deadline passes, and the connection would end as a failure.
TEST_F(SlackSocketTest, AnsweredPingsCountAsAlive) {
    start();
    ASSERT_TRUE(statusesReach(1));
    clock.advance(30);
    settle(); // the server answers the ping
    clock.advance(10);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(sockets.connections(), 1);
    clock.advance(30);
    settle();
    clock.advance(10);
    EXPECT_EQ(alive, 2);
}

// The silent server sends no hello either, so no status comes before the failure and
// statusesReach(1) waits for the failure itself.
TEST_F(SlackSocketTest, NoPongInTimeEndsTheConnectionAsAFailure) {
    SilentSocketServer silent;
    http.on("POST", kOpen, Reply::json(200, R"({"ok":true,"url":")" + silent.url().toEncoded() + R"("})"));
    start();
    ASSERT_TRUE(test::spinUntil([&] { return silent.opened == 1; }));
    // Lets the client read the handshake reply, so that its wait for the ping has begun before the
    // clock moves.
    settle();
    clock.advance(30);
    settle();
    clock.advance(10);
    ASSERT_TRUE(statusesReach(1));
    EXPECT_EQ(statuses[0], QStringLiteral("Slack stopped answering."));
    EXPECT_EQ(alive, 0);
    // The first backoff is one second, so the client must be back after it.
    clock.advance(1);
    ASSERT_TRUE(test::spinUntil([&] { return silent.opened == 2; }));
}

TEST_F(SlackSocketTest, BadFramesAreDroppedWithALogLineAndTheConnectionGoesOn) {
    start();
    ASSERT_TRUE(statusesReach(1));
    sockets.send("not json at all");
    sockets.send(R"({"type":"surprise"})");
    // The id is a number, not a text, and is too large for a double as well.
    sockets.send(R"({"type":"events_api","envelope_id":12345678901234567890123456789e300})");
    // 1e999999 is beyond the range of a double, which ends near 1.8e308, while the 1e300 of the
    // next frame fits. That is why E8 is lost whole and E9 keeps its envelope.
    sockets.send(R"({"type":"events_api","envelope_id":"E8","payload":{"event":{"type":"message","channel":"C1",
                    "ts":1e999999}}})");
    sockets.send(R"({"type":"events_api","envelope_id":"E9","payload":{"event":{"type":"message","channel":"C1",
                    "ts":1e300}}})");
    sockets.sendBinary("\xff\xfe\x00garbage");
    // Frames over the size cap: the envelope id in its first bytes is
    // acknowledged (else Slack sends the frame again for ever), and the rest
    // is dropped unread; an id beyond those bytes cannot be.
    QByteArray huge = envelope("E10", kMessage);
    // Goes in after the event, inside the payload, so the id stays at the front of a frame of more
    // than 10 MB. The next frame is the reverse: 2 MB of padding stand before its id.
    huge.insert(huge.size() - 2, R"(,"padding":")" + QByteArray(10 << 20, 'x') + "\"");
    sockets.send(huge);
    sockets.send(R"({"padding":")" + QByteArray(2 << 20, 'x') + R"(","envelope_id":"E12"})");
    sockets.send(envelope("E11", kMessage));
    // E11 was sent last, so its event shows that the connection outlived all the bad frames. The
    // longer limit leaves time for the huge ones.
    ASSERT_TRUE(test::spinUntil([&] { return events.size() == 1; }, 20000));
    EXPECT_EQ(events[0].ts, "1712000000.000100");
    ASSERT_TRUE(test::spinUntil([&] { return sockets.received().size() >= 3; }));
    // E8 cannot be read at all; E9's event reads as none (its ts is no text)
    // but the envelope is still acknowledged.
    EXPECT_EQ(sockets.received(),
              QStringList({R"({"envelope_id":"E9"})", R"({"envelope_id":"E10"})", R"({"envelope_id":"E11"})"}));
    EXPECT_EQ(sockets.connections(), 1);
    EXPECT_EQ(statuses.size(), 1u);
    const QString lines = log.all();
    // The five are the plain text, the surprise type, the numeric id, E8 and the binary bytes. The
    // two lines that give a size are for E10 and E12, and only E10 could be acknowledged.
    EXPECT_EQ(lines.count(QStringLiteral("dropped a Slack frame that is no envelope")), 5) << lines.toStdString();
    EXPECT_EQ(lines.count(QStringLiteral("dropped a Slack frame of")), 2) << lines.toStdString();
    EXPECT_EQ(lines.count(QStringLiteral("after acknowledging its envelope")), 1) << lines.toStdString();
}

} // namespace
} // namespace brx

/*
 * Runs an MCP client and the holder of its sign-in against fake servers on this machine, with a
 * fake clock and stand-alone secret stores, so that waits, expiries and keyring failures happen on
 * demand. The client tests mostly script the answer to one JSON-RPC method, make a call, and
 * compare both its result and the requests the server recorded. The sign-in tests compare what is
 * held in memory, what is stored and how often the token endpoint was asked. The session's opening
 * takes request id 1, so a fixed answer to the first tool call has to carry id 2.
 */
#include "connectors/MCPAuth.h"
#include "connectors/MCPClient.h"
#include "tests/connectors/FakeMCPServer.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeSecretStore.h"
#include "foundation/APIError.h"
#include "foundation/TaskHandle.h"
#include "platform/SecretStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace brx::mcpclient_test {

using test::FakeHttpServer;
using test::FakeMCPServer;
using test::rpcAnswer;
using Reply = FakeHttpServer::Reply;
using Request = FakeHttpServer::Request;

namespace {

const QString kItem = QStringLiteral("connector.custom.c1");

Reply events(const QByteArray& data) {
    Reply reply;
    reply.body = data;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/event-stream")));
    return reply;
}

// The fields go in their declared order: the first nullopt is the client secret, the last one the
// expiry. A token without an expiry is not renewed ahead of a call. The plus in the refresh token
// lets the form test see that it is sent as %2B.
MCPAuth::Credentials credentials(const QUrl& tokenEndpoint) {
    return MCPAuth::Credentials{QStringLiteral("client-1"), std::nullopt, tokenEndpoint.toString(),
                                QStringLiteral("https://mcp.example/"), QStringLiteral("token-1"),
                                QStringLiteral("refresh+1"), std::nullopt};
}

// A client of the fake server, signed in with credentials in the in-memory
// secret store, on a fake clock.
struct World {
    // The order of the members matters. They are built from top to bottom, and http takes the
    // clock in its initializer, so the clock must come first. Destruction runs the other way, so
    // the client and the auth go before the server, http and clock they were built with.
    test::FakeSecretStore store;
    test::FakeClock clock;
    HttpClient http{clock};
    FakeMCPServer server;
    std::shared_ptr<MCPAuth> auth;
    std::unique_ptr<MCPClient> client;

    // The store has to be installed and filled before load reads it. Without credentials given,
    // the token endpoint is /token on this World's own server. The load is run to its end here, so
    // a test may use credentials() straight away.
    explicit World(std::optional<MCPAuth::Credentials> signedIn = std::nullopt) {
        store.install();
        store.put(kItem, MCPAuth::encode(signedIn.value_or(credentials(server.http.url(QStringLiteral("/token"))))));
        auth = std::make_shared<MCPAuth>(server.http.url(QStringLiteral("/mcp")).toString(),
                                         QStringLiteral("Notes"), kItem, http, clock);
        client = std::make_unique<MCPClient>(auth, http, clock);
        test::finish(auth->load());
    }
    // The token endpoint answers with this access token (and refresh token).
    void tokensAnswer(const QByteArray& access, const QByteArray& refresh = "refresh-2") {
        server.http.on("POST", QStringLiteral("/token"),
                       Reply::json(200, R"({"access_token":")" + access + R"(","refresh_token":")" + refresh +
                                            R"(","expires_in":3600})"));
    }
    // Seconds left of the pause, on the clock's continuous time. This can be below zero, so
    // callers that need a length of time clamp it with std::max.
    double pause() const { return client->pausedUntil() - clock.continuousNow(); }
};

QString text(const RequestError& error) { return describe(error); }

// Runs the task to its end, moving the fake clock on by 20 ms after each
// 2 ms of events, so that the waits the client makes end as they fall due
// while the exchanges on this machine stay far inside their time-outs.
template <class T> T finishAdvancing(QCoro::Task<T>&& task, test::FakeClock& clock) {
    std::optional<T> result;
    // The lambda captures nothing and gets the task and the result as parameters. Parameters live
    // in the coroutine's frame, while captures would belong to the lambda object. The reference
    // stays valid because result outlives the loop below.
    auto keep = [](QCoro::Task<T> t, std::optional<T>& out) -> QCoro::Task<> { out = co_await std::move(t); };
    QCoro::Task<> running = keep(std::move(task), result);
    // 5000 turns come to about 10 s of real time and 100 s on the fake clock, so a task that needs
    // a longer fake wait than that does not end here.
    for (int turn = 0; !result && turn < 5000; ++turn) {
        QTest::qWait(2);
        clock.advance(0.02);
    }
    EXPECT_TRUE(result.has_value()) << "the call never ended";
    return std::move(*result);
}

// Id 2 is that of a World's first tool call, so this answer fits only a test that makes a single
// call.
const QByteArray kDone = R"({"jsonrpc":"2.0","id":2,"result":{"content":[{"type":"text","text":"done"}]}})";

} // namespace

TEST(MCPClient, OpensTheSessionAndSendsItsHeaders) {
    World world;
    world.server.methods[QStringLiteral("initialize")] = [](const Request& r) {
        // No protocol version in the answer: the one asked for stands.
        Reply reply = Reply::json(200, rpcAnswer(r, QJsonObject{}));
        reply.headers.append(qMakePair(QByteArray("Mcp-Session-Id"), QByteArray("abc")));
        return reply;
    };
    world.server.methods[QStringLiteral("tools/call")] = [](const Request& r) {
        return Reply::json(200, rpcAnswer(r, QJsonObject{{"content", QJsonArray{QJsonObject{{"type", "text"},
                                                                                          {"text", "hello"}}}}}));
    };
    const auto got = test::finish(world.client->callTool(QStringLiteral("search"), QJsonObject{{"q", "x"}}));
    ASSERT_TRUE(got) << text(got.error()).toStdString();
    EXPECT_EQ(got->text, QStringLiteral("hello"));

    const auto& requests = world.server.http.requests();
    // In order: the initialize request, a notification and the tool call. The notification uses up
    // no id, which is why the call has id 2 and not 3.
    ASSERT_EQ(requests.size(), 3u);
    const QJsonObject init = requests[0].json();
    EXPECT_EQ(init.value("id").toInt(), 1);
    EXPECT_EQ(init.value("jsonrpc").toString(), QStringLiteral("2.0"));
    EXPECT_EQ(init.value("params")["protocolVersion"].toString(), QStringLiteral("2025-11-25"));
    EXPECT_EQ(init.value("params")["clientInfo"]["name"].toString(), QStringLiteral("Brenvix"));
    EXPECT_FALSE(init.value("params")["clientInfo"]["version"].toString().isEmpty());
    EXPECT_TRUE(init.value("params")["capabilities"].isObject());
    // The notification has no id.
    EXPECT_FALSE(requests[1].json().contains("id"));
    EXPECT_EQ(requests[2].json().value("id").toInt(), 2);
    EXPECT_EQ(requests[2].json().value("params")["arguments"]["q"].toString(), QStringLiteral("x"));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].header("Accept"), "application/json, text/event-stream");
        EXPECT_EQ(requests[i].header("Content-Type"), "application/json");
        EXPECT_EQ(requests[i].header("Authorization"), "Bearer token-1");
        // The opening goes out before a version or a session is agreed, so both headers are
        // expected empty there. The notification and the call carry what the opening brought.
        EXPECT_EQ(requests[i].header("MCP-Protocol-Version"), i == 0 ? "" : "2025-11-25");
        EXPECT_EQ(requests[i].header("Mcp-Session-Id"), i == 0 ? "" : "abc");
    }
}

// An MCP server that answers every post with an event stream carrying the
// answer to the post's id and then keeps the stream open, never ending it.
class OpenStreamServer : public QObject {
  public:
    OpenStreamServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++open;
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    --open;
                    // The socket is the sender of the signal being handled, so its deletion is put
                    // off until control is back in the event loop.
                    socket->deleteLater();
                });
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/mcp").arg(server_.serverPort()); }
    // Connections open now. The server closes none itself, so a fall to 0 shows that the client
    // hung up.
    int open = 0;
    // JSON text spliced unparsed into each answer, so it must be valid JSON. The session's opening
    // gets the same result as the tool call.
    QByteArray result = "{}";

  private:
    // A request can arrive in several reads. The bytes gather per socket until the whole head and
    // as many body bytes as Content-Length names are there; before that the method returns and
    // waits for the next readyRead.
    void onData(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype head = buffer.indexOf("\r\n\r\n");
        if (head < 0)
            return;
        // Searching a lower-case copy finds the header however it is written; the position holds
        // for the buffer too. The 15 is the length of "content-length:", so from "Content-Length:
        // 42" followed by a carriage return the text " 42" is cut out, trimmed and read as 42.
        const qsizetype lengthAt = buffer.toLower().indexOf("content-length:");
        const qsizetype length = buffer.mid(lengthAt + 15, buffer.indexOf('\r', lengthAt) - lengthAt - 15).trimmed().toLongLong();
        // The empty line that ends the head takes 4 bytes, so the body starts at head + 4.
        if (buffer.size() < head + 4 + length)
            return;
        const QJsonObject post = QJsonDocument::fromJson(buffer.mid(head + 4, length)).object();
        // The client may send its next request on the same connection, and that one has to start
        // with an empty buffer.
        buffer.clear();
        QByteArray out = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n";
        // A post without an id is a notification and has no JSON-RPC answer. The zero length ends
        // the response at once, so the client can go on to its call.
        if (!post.contains("id")) {
            socket->write(out + "Content-Length: 0\r\n\r\n");
            return;
        }
        const QByteArray answer = R"({"jsonrpc":"2.0","id":)" + QByteArray::number(post.value("id").toInt()) +
                                  R"(,"result":)" + result + "}";
        // The first CRLF ends the head, which names no length. By HTTP/1.1 such a body runs until
        // the connection closes, so the client cannot tell from the transport that the answer is
        // complete; it has to read the events.
        socket->write(out + "\r\ndata: {\"method\":\"notifications/message\"}\n\ndata: " + answer + "\n\n");
    }
    QTcpServer server_;
    std::map<QTcpSocket*, QByteArray> buffers_;
};

// A server that keeps its event stream open after the answer costs nothing:
// the call ends at the answer and the connection is closed.
TEST(MCPClient, AnOpenStreamEndsAtTheAnswer) {
    test::FakeSecretStore store;
    store.install();
    store.put(kItem, MCPAuth::encode(credentials(QUrl())));
    test::FakeClock clock;
    HttpClient http(clock);
    OpenStreamServer server;
    server.result = R"({"content":[{"type":"text","text":"[1]"},{"type":"text","text":"{\"k\":2}"}]})";
    // Nothing loads the sign-in beforehand, so the call has to bring it in from the store itself.
    // There is no token endpoint either, which does no harm as the token has no expiry and this
    // server refuses none.
    MCPClient client(std::make_shared<MCPAuth>(server.url(), QStringLiteral("Notes"), kItem, http, clock), http,
                     clock);
    // Two layers: the optional is empty until the call has ended, and the value inside it is then
    // either an answer or an error.
    std::optional<MCPClient::ToolAnswer> got;
    // The lambda is itself a coroutine and reaches got and client through its captures. It must
    // therefore stay alive, as run, until the task has ended; calling a temporary lambda would
    // leave the coroutine with dangling captures.
    auto run = [&]() -> QCoro::Task<> { got = co_await client.callTool(QStringLiteral("t"), {}); };
    QCoro::Task<> task = run();
    ASSERT_TRUE(test::spinUntil([&] { return got.has_value(); }, 3000));
    ASSERT_TRUE(*got) << describe(got->error()).toStdString();
    EXPECT_EQ((*got)->text, QStringLiteral("[1]\n{\"k\":2}"));
    // No structured content: the first text that is a JSON object.
    EXPECT_EQ((*got)->structured, QJsonValue(QJsonObject{{"k", 2}}));
    // The server learns of the closed connection through its own event, a little after the call
    // has ended, so the count is waited for and not read once.
    EXPECT_TRUE(test::spinUntil([&] { return server.open == 0; }, 3000));
}

TEST(MCPClient, ListsToolsWithinItsLimits) {
    struct Case {
        const char* what;
        int toolsPerPage;
        bool sameCursor;
        int pages;
        int tools;
    };
    // The limit on tools is looked at between pages and cuts no page short. After one page of 300
    // the list is still under 500, so a second page is fetched and all 600 stay. A repeated cursor
    // is noticed on the second page, which is why that case takes two.
    const Case cases[] = {
        {"no tools and one cursor for ever: stops at the repeat", 0, true, 2, 0},
        {"no tools and new cursors for ever: 50 pages", 0, false, 50, 0},
        {"a hundred tools a page: stops at 500", 100, false, 5, 500},
        {"three hundred a page: passes 500 by one page", 300, false, 2, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        int page = 0;
        world.server.methods[QStringLiteral("tools/list")] = [&](const Request& r) {
            ++page;
            QJsonArray tools;
            for (int i = 0; i < c.toolsPerPage; ++i)
                tools.append(QJsonObject{{"name", QStringLiteral("t%1-%2").arg(page).arg(i)}});
            // One entry more than toolsPerPage on each page. If it were kept, the cases with no
            // tools would count 2 and 50 instead of 0.
            tools.append(QJsonObject{{"description", "no name: left out"}});
            const QString cursor = c.sameCursor ? QStringLiteral("c") : QStringLiteral("c%1").arg(page);
            return Reply::json(200, rpcAnswer(r, QJsonObject{{"tools", tools}, {"nextCursor", cursor}}));
        };
        const auto got = test::finish(world.client->listTools());
        ASSERT_TRUE(got);
        EXPECT_EQ(page, c.pages);
        EXPECT_EQ(got->size(), c.tools);
        const auto pages = world.server.posts(QStringLiteral("tools/list"));
        // The first page is asked for without a cursor at all, not with an empty one. The second
        // request sends back the cursor that page 1 gave.
        EXPECT_FALSE(pages.front().json().value("params").toObject().contains("cursor"));
        if (pages.size() > 1) {
            EXPECT_EQ(pages[1].json().value("params")["cursor"].toString(), c.sameCursor ? "c" : "c1");
        }
    }
}

// Members of the wrong type count as missing and do not refuse the tool: the description 5 reads
// as empty, the hint "yes" as false, and the 3 in the required list is dropped. A type list or an
// anyOf gives the type that stands beside null. A property with no type to be found, such as x or
// y, keeps its name with an empty type.
TEST(MCPClient, ReadsToolDescriptions) {
    const auto tool = MCPClient::toolOf(QJsonDocument::fromJson(R"({"name":"search","description":5,
        "annotations":{"readOnlyHint":true,"destructiveHint":"yes"},
        "inputSchema":{"properties":{"q":{"type":["null","string"]},"n":{"anyOf":[{"type":"null"},{"type":"integer"}]},
        "x":{"oneOf":[{"enum":[1]}]},"y":7},"required":["q",3,"n"]}})").object());
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->name, QStringLiteral("search"));
    EXPECT_EQ(tool->description, QString());
    EXPECT_TRUE(tool->readOnly);
    EXPECT_FALSE(tool->destructive);
    const QMap<QString, QString> types{{"q", "string"}, {"n", "integer"}, {"x", ""}, {"y", ""}};
    EXPECT_EQ(tool->parameters, types);
    EXPECT_EQ(tool->required, (QStringList{"q", "n"}));
}

// 401 renews the token once and sends again; a second 401 is a failure.
TEST(MCPClient, RenewsTheTokenOnceOnA401) {
    for (const bool refusedAgain : {false, true}) {
        SCOPED_TRACE(refusedAgain);
        World world;
        world.tokensAnswer("token-2");
        world.server.methods[QStringLiteral("tools/call")] = [&](const Request& r) {
            // With refusedAgain the renewed token is turned away as well. Otherwise only token-1
            // is, so the second post, which carries token-2, goes through.
            if (refusedAgain || r.header("Authorization") == "Bearer token-1")
                return Reply::json(401, R"({"error":"expired"})");
            return Reply::json(200, rpcAnswer(r, QJsonObject{{"content", QJsonArray{}}}));
        };
        const auto got = test::finish(world.client->callTool(QStringLiteral("t"), {}));
        EXPECT_EQ(world.server.http.count(QStringLiteral("/token")), 1);
        const auto calls = world.server.posts(QStringLiteral("tools/call"));
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1].header("Authorization"), "Bearer token-2");
        if (refusedAgain) {
            ASSERT_FALSE(got);
            EXPECT_TRUE(isHttpError(got.error(), QStringLiteral("Notes"), 401));
        } else {
            EXPECT_TRUE(got);
        }
    }
}

// What a tool call waits on before it goes (a token that runs out, one
// renewed after a 401, the session's opening) failing in any way, a lost
// answer too, leaves the call surely not made: a write is never taken for
// one that may have gone.
TEST(MCPClient, AFailureBeforeTheCallLeavesItSurelyNotMade) {
    const struct {
        const char* name;
        bool expiring;     // the access token runs out first
        bool refused;      // the call is answered 401 and the token renewed
        bool openingLost;  // the session's opening gets no answer
        // What the token endpoint answers. In the last case it is not needed, since that token has
        // no expiry and nothing refuses it.
        Reply token;
        // Tool call posts that reach the server: none when the failure comes ahead of the call,
        // one when the call was answered 401 and the renewal after it was lost.
        size_t calls;
    } cases[] = {
        {"renewal answers 500", true, false, false, Reply::json(500, "{}"), 0},
        {"renewal's answer lost", true, false, false, Reply::close(), 0},
        {"renewal after a 401 lost", false, true, false, Reply::close(), 1},
        {"the session's opening lost", false, false, true, Reply::json(500, "{}"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.server.http.on("POST", QStringLiteral("/token"), c.token);
        if (c.expiring) {
            MCPAuth::Credentials soon = *world.auth->credentials();
            // Five seconds is within the last minute, in which a token counts as run out, so the
            // call has to renew it first. A save is in force in memory at once, which is why its
            // task need not be awaited.
            soon.expiry = world.clock.now() + 5;
            (void)world.auth->save(soon);
        }
        if (c.openingLost)
            world.server.methods[QStringLiteral("initialize")] = [](const Request&) { return Reply::close(); };
        world.server.methods[QStringLiteral("tools/call")] = [&](const Request& r) {
            return c.refused ? Reply::json(401, R"({"error":"expired"})")
                             : Reply::json(200, rpcAnswer(r, QJsonObject{{"content", QJsonArray{}}}));
        };
        const auto got = test::finish(world.client->callTool(QStringLiteral("t"), {}));
        ASSERT_FALSE(got);
        EXPECT_TRUE(errorMeansNotSent(got.error())) << text(got.error()).toStdString();
        // Something did get no answer in some of these cases, but it was the renewal or the
        // opening. Reporting that as a lost answer would make the caller think the tool call
        // itself may have been carried out.
        EXPECT_FALSE(answerNeverCame(got.error()));
        EXPECT_EQ(world.server.posts(QStringLiteral("tools/call")).size(), c.calls);
    }
}

// A 404 while a session is held opens one new session and repeats the
// request once; without a session it is an ordinary failure.
TEST(MCPClient, StartsOneNewSessionAfterA404) {
    struct Case {
        bool sessionId;
        int forgets; // how many calls answer 404
        bool ok;
        int sessions;
    };
    // With a session and one 404, the second call goes through in session 2. With five, the
    // repeated call gets a 404 too and the failure is passed on, without a third session. Without
    // a session id the first 404 is final, so the one opening is all there is.
    for (const Case c : {Case{true, 1, true, 2}, Case{true, 5, false, 2}, Case{false, 1, false, 1}}) {
        SCOPED_TRACE(testing::Message() << c.sessionId << c.forgets);
        World world;
        if (!c.sessionId)
            world.server.methods[QStringLiteral("initialize")] = [](const Request& r) {
                // This opening gives no Mcp-Session-Id header, so the client has no session that a
                // 404 could end. The fake's own opening hands out s1 and then s2.
                return Reply::json(200, rpcAnswer(r, QJsonObject{}));
            };
        int calls = 0;
        world.server.methods[QStringLiteral("tools/call")] = [&](const Request& r) {
            if (++calls <= c.forgets)
                return Reply::json(404, "gone");
            return Reply::json(200, rpcAnswer(r, QJsonObject{}));
        };
        const auto got = test::finish(world.client->callTool(QStringLiteral("t"), {}));
        EXPECT_EQ(bool(got), c.ok);
        if (!got) {
            EXPECT_TRUE(isHttpError(got.error(), QStringLiteral("Notes"), 404));
        }
        EXPECT_EQ(int(world.server.posts(QStringLiteral("initialize")).size()), c.sessions);
        if (c.ok) {
            EXPECT_EQ(world.server.posts(QStringLiteral("tools/call")).back().header("Mcp-Session-Id"), "s2");
        }
    }
}

// 429 pauses by "Retry-After" when it is a finite number of seconds, else by
// the back-off; tool calls fail at once while paused.
TEST(MCPClient, PausesOnRateLimits) {
    struct Case {
        // No value leaves the header out of the reply, which is a different case from a header
        // with empty text.
        std::optional<QByteArray> retryAfter;
        double pause;
    };
    // A text that reads as a finite number is used as it is, so 1e3 is 1000 s and 86400 is not cut
    // down. The number -5 is finite as well and means no wait, not the back-off. Infinities, nan,
    // a date, empty text and a missing header fall to the first back-off step, 60 s.
    const Case cases[] = {
        {"120", 120}, {"inf", 60},   {"Infinity", 60}, {"86400", 86400}, {"1000", 1000},
        {"-5", 0},    {"nan", 60},   {"1e3", 1000},    {"1.5", 1.5},     {"Wed, 21 Oct 2026 07:28:00 GMT", 60},
        {"", 60},     {std::nullopt, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retryAfter.value_or("(none)").toStdString());
        World world;
        world.server.methods[QStringLiteral("tools/call")] = [&](const Request&) {
            Reply reply = Reply::json(429, "slow down");
            if (c.retryAfter)
                reply.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray(*c.retryAfter)));
            return reply;
        };
        const auto got = test::finish(world.client->callTool(QStringLiteral("t"), {}));
        ASSERT_FALSE(got);
        EXPECT_TRUE(isHttpError(got.error(), QStringLiteral("Notes"), 429));
        // The clamp is for the -5 case, where the end of the pause may lie before now.
        EXPECT_DOUBLE_EQ(std::max(0.0, world.pause()), c.pause);
        if (c.pause > 0) {
            // While paused, the client makes up the 429 itself. The caller sees the same kind of
            // error as from the server, and the unchanged number of requests shows that nothing
            // was sent.
            const auto posts = world.server.http.requests().size();
            const auto paused = test::finish(world.client->callTool(QStringLiteral("t"), {}));
            ASSERT_FALSE(paused);
            EXPECT_TRUE(isHttpError(paused.error(), QStringLiteral("Notes"), 429));
            EXPECT_EQ(world.server.http.requests().size(), posts);
        }
    }
}

// Rate-limited tool results back off 60, 120, 240 s; a good call resets it.
TEST(MCPClient, BacksOffOnRateLimitedResults) {
    World world;
    bool limited = true;
    world.server.methods[QStringLiteral("tools/call")] = [&](const Request& r) {
        // The HTTP status stays 200, so the limit shows only inside the result. The text is the
        // same when limited is false, and that call counts as a good one: the words matter only
        // together with isError.
        const QJsonObject result{{"isError", limited},
                                 {"structuredContent", QJsonValue::Null},
                                 {"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", "Too Many Requests"}}}}};
        return Reply::json(200, rpcAnswer(r, result));
    };
    const auto callAfterPause = [&] {
        // Moves the clock to the end of the pause first. A call made earlier would fail without
        // reaching the server, and the next step of the back-off would not be seen.
        world.clock.advance(std::max(0.0, world.pause()));
        return test::finish(world.client->callTool(QStringLiteral("t"), {}));
    };
    for (const double pause : {60.0, 120.0, 240.0}) {
        ASSERT_FALSE(callAfterPause());
        EXPECT_DOUBLE_EQ(world.pause(), pause);
    }
    limited = false;
    const auto fine = callAfterPause();
    ASSERT_TRUE(fine);
    EXPECT_FALSE(fine->isError);
    // A present null stays a present null.
    EXPECT_EQ(fine->structured, QJsonValue(QJsonValue::Null));
    limited = true;
    ASSERT_FALSE(callAfterPause());
    // Had the good call not reset the back-off, this would be the step after 240, not 60.
    EXPECT_DOUBLE_EQ(world.pause(), 60);
}

TEST(MCPClient, FailuresOfTheAnswer) {
    struct Case {
        const char* what;
        Reply reply;
        QString error;
    };
    // The first two carry id 2 and so are taken as the call's answer: the error's message is
    // quoted after the server's name and the method, with the word "error" in its place when there
    // is none. The third has neither an answer nor an event id to take the stream up from, so it
    // fails by naming the request left open.
    const Case cases[] = {
        {"a JSON-RPC error", Reply::json(200, R"({"id":2,"error":{"message":"no such tool"}})"),
         QStringLiteral("Unexpected response: Notes tools/call: no such tool")},
        {"an error without a message", Reply::json(200, R"({"id":2,"error":{}})"),
         QStringLiteral("Unexpected response: Notes tools/call: error")},
        {"only notifications", events("data: {\"method\":\"x\"}\n\n"),
         QStringLiteral("Unexpected response: no answer to request 2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        world.server.methods[QStringLiteral("tools/call")] = [&](const Request&) { return c.reply; };
        const auto got = test::finish(world.client->callTool(QStringLiteral("t"), {}));
        ASSERT_FALSE(got);
        EXPECT_EQ(text(got.error()), c.error);
    }
}

TEST(MCPAuth, HandsOutATokenThatIsStillGood) {
    struct Case {
        std::optional<double> expiresIn;
        bool renewed;
    };
    // A token is handed out while it has more than about a minute to run: 61 s is enough, 59 s is
    // not, and one that ran out 10 s ago is renewed too. Without an expiry it counts as good.
    for (const Case c : {Case{59, true}, Case{-10, true}, Case{61, false}, Case{std::nullopt, false}}) {
        SCOPED_TRACE(c.expiresIn.value_or(-1));
        // The expiry is worked out before the World and its own clock exist, so the figures hold
        // only because two new fake clocks start at the same time.
        test::FakeClock clock;
        MCPAuth::Credentials signedIn = credentials(QUrl());
        if (c.expiresIn)
            signedIn.expiry = clock.now() + *c.expiresIn;
        World world(signedIn);
        // The address of the fake's token endpoint is known only once the World is built, so it is
        // filled in afterwards and saved again.
        auto stored = *world.auth->credentials();
        stored.tokenEndpoint = world.server.http.url(QStringLiteral("/token")).toString();
        world.auth->save(stored);
        world.tokensAnswer("token-2");
        const auto got = test::finish(world.auth->accessToken());
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, c.renewed ? QStringLiteral("token-2") : QStringLiteral("token-1"));
        EXPECT_EQ(world.server.http.count(QStringLiteral("/token")), c.renewed ? 1 : 0);
    }
}

// The refresh form: sorted by name, "+" as "%2B", no empty client secret;
// the answer's missing members keep the old refresh token and drop the expiry.
TEST(MCPAuth, RefreshesWithItsForm) {
    for (const bool secret : {false, true}) {
        World world;
        auto stored = *world.auth->credentials();
        if (secret)
            stored.clientSecret = QStringLiteral("s&=");
        // An expiry well ahead, so that finding none afterwards shows that the answer without
        // expires_in cleared it.
        stored.expiry = world.clock.now() + 5000;
        world.auth->save(stored);
        world.server.http.on("POST", QStringLiteral("/token"), Reply::json(200, R"({"access_token":"new"})"));
        const auto got = test::finish(world.auth->refresh());
        ASSERT_TRUE(got);
        const Request& sent = world.server.http.requests().back();
        EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(sent.header("Accept"), "application/json");
        // Left as they are, the & and = in the secret would end its field and start another, so
        // they go out as %26 and %3D. Without a secret the field is missing altogether.
        EXPECT_EQ(sent.body, QByteArray("client_id=client-1&") + (secret ? "client_secret=s%26%3D&" : "") +
                                 "grant_type=refresh_token&refresh_token=refresh%2B1&resource=https%3A%2F%2Fmcp.example%2F");
        const auto now = *world.auth->credentials();
        EXPECT_EQ(now.accessToken, QStringLiteral("new"));
        EXPECT_EQ(now.refreshToken, QStringLiteral("refresh+1"));
        EXPECT_FALSE(now.expiry);
        // The keyring has to hold the renewed sign-in as well as the memory does, or the next load
        // would bring back the old access token.
        EXPECT_EQ(MCPAuth::decode(world.store.items().at(kItem)), now);
    }
}

// Callers that come while a refresh runs await it: one token request.
TEST(MCPAuth, OneRefreshInFlight) {
    World world;
    world.tokensAnswer("token-2", "refresh-2");
    std::vector<MCPAuth::TokenAnswer> answers;
    // A QCoro task starts running when it is created and goes on to its first suspension. All
    // three calls have therefore asked for the refresh before the event loop turns and an answer
    // can come in.
    auto ask = [&]() -> QCoro::Task<> { answers.push_back(co_await world.auth->refresh()); };
    QCoro::Task<> a = ask();
    QCoro::Task<> b = ask();
    QCoro::Task<> c = ask();
    ASSERT_TRUE(test::spinUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(world.server.http.count(QStringLiteral("/token")), 1);
    for (const auto& answer : answers)
        EXPECT_EQ(answer.value_or(QString()), QStringLiteral("token-2"));
    EXPECT_EQ(world.auth->credentials()->refreshToken, QStringLiteral("refresh-2"));
}

// An answer applies only while the refresh token it was asked with is still
// stored; a sign-out meanwhile makes the refresh fail and writes nothing.
TEST(MCPAuth, AStaleRefreshAnswerIsDropped) {
    for (const bool signOut : {false, true}) {
        SCOPED_TRACE(signOut);
        World world;
        // Called from within the token endpoint's handler, which is after the request has gone out
        // and before its answer comes back. It is declared ahead of the route because the handler
        // holds it by reference, and it must be set before refresh is run.
        std::function<void()> meanwhile;
        world.server.http.on("POST", QStringLiteral("/token"), [&](const Request&) {
            meanwhile();
            return Reply::json(200, R"({"access_token":"late","refresh_token":"r-late"})");
        });
        meanwhile = [&] {
            if (signOut) {
                world.auth->signOut();
                return;
            }
            auto signedInAgain = *world.auth->credentials();
            signedInAgain.accessToken = QStringLiteral("fresh");
            signedInAgain.refreshToken = QStringLiteral("r-fresh");
            world.auth->save(signedInAgain);
        };
        // Counted from here, so that what was stored while the test was set up does not matter.
        const int writes = world.store.writeCount();
        const auto got = test::finish(world.auth->refresh());
        if (signOut) {
            ASSERT_FALSE(got);
            EXPECT_EQ(text(got.error()), QStringLiteral("Connect Notes in Settings."));
            EXPECT_FALSE(world.store.items().contains(kItem));
            // The removal itself does not add to the count of writes; one more here would mean
            // that the late answer had been stored.
            EXPECT_EQ(world.store.writeCount(), writes);
        } else {
            // The caller of the refresh gets the token of the newer sign-in, neither an error nor
            // the late token.
            EXPECT_EQ(got.value_or(QString()), QStringLiteral("fresh"));
            EXPECT_EQ(world.auth->credentials()->refreshToken, QStringLiteral("r-fresh"));
            // The one write is the save of the new sign-in.
            EXPECT_EQ(world.store.writeCount(), writes + 1);
        }
    }
}

// A locked keyring is not a sign-out: the item stays and is read again.
TEST(MCPAuth, ALockedKeyringReadsUnavailable) {
    World world;
    world.store.setUnavailable(true);
    // A second MCPAuth on the same item, because the World's own one had loaded its credentials
    // while the store could still be read.
    MCPAuth auth(world.server.http.url(QStringLiteral("/mcp")).toString(), QStringLiteral("Notes"), kItem,
                 world.http, world.clock);
    test::finish(auth.load());
    EXPECT_TRUE(auth.storeUnavailable());
    EXPECT_FALSE(auth.hasCredentials());
    const auto locked = test::finish(auth.accessToken());
    ASSERT_FALSE(locked);
    // A request to connect again would be wrong here: the sign-in still exists and is merely out
    // of reach.
    EXPECT_NE(text(locked.error()), QStringLiteral("Connect Notes in Settings."));
    EXPECT_TRUE(world.store.items().contains(kItem));

    world.store.setUnavailable(false);
    // No load comes in between. After a read that found the store unavailable, accessToken reads
    // it again by itself.
    EXPECT_EQ(test::finish(auth.accessToken()).value_or(QString()), QStringLiteral("token-1"));
    EXPECT_FALSE(auth.storeUnavailable());

    // An item that is not the JSON form: not signed in, and left alone.
    world.store.put(kItem, "not json");
    MCPAuth unreadable(QString(), QStringLiteral("Notes"), kItem, world.http, world.clock);
    test::finish(unreadable.load());
    EXPECT_FALSE(unreadable.hasCredentials());
    EXPECT_FALSE(unreadable.storeUnavailable());
    EXPECT_EQ(text(test::finish(unreadable.accessToken()).error()), QStringLiteral("Connect Notes in Settings."));
    EXPECT_EQ(world.store.items().at(kItem), "not json");
}

// A keyring whose worker is held (its unlock prompt is open): the sign-in is
// read, stored and removed on the store's worker, never by a call that waits
// on the main thread. The worker takes its calls in the order they came.
class LateSecretStore final : public SecretStore {
  public:
    // The calls that would block count themselves in waited and fail. A test that expects waited
    // to be 0 thus catches code that uses them in place of the Later ones.
    SecretRead read(const QString&) override {
        ++waited;
        return SecretRead::unavailable(QStringLiteral("the main thread waited"));
    }
    // The comma operator counts the call first and then gives false as the result.
    bool write(const QString&, QByteArrayView, QString* = nullptr) override { return ++waited, false; }
    bool remove(const QString&, QString* = nullptr) override { return ++waited, false; }
    bool removeAll(QString* = nullptr) override { return ++waited, false; }
    QCoro::Task<SecretRead> readLater(QString) override {
        // Counted before the wait, so a test can tell how many reads were started even while none
        // has ended.
        ++asked;
        co_await answer.finished();
        // What is held is looked at after the wait, so a read brings what is stored when the
        // keyring answers, not what was there when it was asked.
        co_return held ? SecretRead::found(*held) : SecretRead::missing();
    }
    // The key and the value come by value, since the coroutine goes on after its caller's
    // statement has ended and references to temporaries would dangle.
    QCoro::Task<SecretChange> writeLater(QString, QByteArray value) override {
        co_await answer.finished();
        // A refused change returns ahead of touching held, so the earlier item stays in the
        // keyring.
        if (changesFail)
            co_return std::unexpected(QStringLiteral("the prompt was dismissed"));
        held = value;
        co_return SecretChange{};
    }
    QCoro::Task<SecretChange> removeLater(QString) override {
        co_await answer.finished();
        if (changesFail)
            co_return std::unexpected(QStringLiteral("the prompt was dismissed"));
        held.reset();
        co_return SecretChange{};
    }
    int waited = 0;
    int asked = 0;
    bool changesFail = false;
    // The one item of this keyring, whatever key is asked for; empty means there is none.
    std::optional<QByteArray> held;
    // Holds back reads, writes and removals alike until a test marks it finished.
    TaskHandle answer;
};

// Loads asked for while the read runs end with the one read, and a sign-in
// saved or signed out meanwhile wins over what the read brings, in memory and
// in the keyring.
TEST(MCPAuth, TheSignInIsReadOffTheMainThread) {
    enum class Meanwhile { nothing, saved, signedOut };
    for (const Meanwhile meanwhile : {Meanwhile::nothing, Meanwhile::saved, Meanwhile::signedOut}) {
        SCOPED_TRACE(int(meanwhile));
        LateSecretStore store;
        const QByteArray earlier = MCPAuth::encode(credentials(QUrl(QStringLiteral("https://auth.example/token"))));
        store.held = earlier;
        // The store is a local of this turn of the loop, so the pointer is taken back at the end
        // of the turn, before the store is gone.
        setSecretStoreForTesting(&store);
        auto auth = std::make_shared<MCPAuth>(QStringLiteral("https://mcp.example/"), QStringLiteral("Notes"), kItem);
        int ended = 0;
        auto load = [&]() -> QCoro::Task<> {
            co_await auth->load();
            ++ended;
        };
        // Both tasks run at once up to their wait for the keyring. The second finds the read of
        // the first under way and joins it, which is why asked stays at 1 below.
        QCoro::Task<> first = load();
        QCoro::Task<> second = load();
        EXPECT_EQ(ended, 0) << "the keyring has not answered";
        EXPECT_FALSE(auth->hasCredentials());
        MCPAuth::Credentials fresh = credentials(QUrl(QStringLiteral("https://auth.example/token")));
        fresh.accessToken = QStringLiteral("fresh");
        if (meanwhile == Meanwhile::saved)
            auth->save(fresh);
        if (meanwhile == Meanwhile::signedOut)
            auth->signOut();
        store.answer.markFinished();
        EXPECT_TRUE(test::spinUntil([&] { return ended == 2; }));
        EXPECT_EQ(store.asked, 1);
        EXPECT_EQ(store.waited, 0);
        switch (meanwhile) {
        case Meanwhile::nothing:
            ASSERT_TRUE(auth->hasCredentials());
            EXPECT_EQ(auth->credentials()->accessToken, QStringLiteral("token-1"));
            // A load that nothing interfered with must leave the stored bytes as they were.
            EXPECT_EQ(store.held, earlier);
            break;
        case Meanwhile::saved:
            ASSERT_TRUE(auth->hasCredentials());
            EXPECT_EQ(auth->credentials()->accessToken, QStringLiteral("fresh"));
            // The write ends on its own, possibly after both loads have, so the stored item is
            // waited for. The removal below is treated the same way.
            EXPECT_TRUE(test::spinUntil([&] { return store.held == MCPAuth::encode(fresh); }));
            break;
        case Meanwhile::signedOut:
            EXPECT_FALSE(auth->hasCredentials());
            EXPECT_TRUE(test::spinUntil([&] { return !store.held; }));
            break;
        }
        setSecretStoreForTesting(nullptr);
    }
}

// A save and a sign-out are in force at once and end when the keyring has
// answered; one the keyring refused ends false, and the in-memory change
// stays.
TEST(MCPAuth, SavingAndSigningOutDoNotWaitForTheKeyring) {
    struct Case {
        bool signOut;
        bool refused;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.signOut ? "sign-out" : "save") + (c.refused ? ", refused" : ", taken"));
        LateSecretStore store;
        const QByteArray earlier = MCPAuth::encode(credentials(QUrl(QStringLiteral("https://auth.example/token"))));
        store.held = earlier;
        store.changesFail = c.refused;
        setSecretStoreForTesting(&store);
        auto auth = std::make_shared<MCPAuth>(QStringLiteral("https://mcp.example/"), QStringLiteral("Notes"), kItem);
        MCPAuth::Credentials fresh = credentials(QUrl(QStringLiteral("https://auth.example/token")));
        fresh.accessToken = QStringLiteral("fresh");
        // The task is kept without being awaited, so that the checks up to markFinished see the
        // time in which the keyring still holds back its answer.
        QCoro::Task<bool> change = c.signOut ? auth->signOut() : auth->save(fresh);
        EXPECT_FALSE(change.isReady()) << "the keyring has not answered";
        EXPECT_EQ(store.waited, 0);
        EXPECT_EQ(auth->credentials(), c.signOut ? std::nullopt : std::optional(fresh));
        // Memory already shows the change while the keyring still has the earlier item.
        EXPECT_EQ(store.held, earlier);

        store.answer.markFinished();
        EXPECT_EQ(test::finish(std::move(change)), !c.refused);
        EXPECT_EQ(store.waited, 0);
        EXPECT_EQ(auth->credentials(), c.signOut ? std::nullopt : std::optional(fresh));
        // A refused change leaves the earlier item, a sign-out that was taken leaves none, and a
        // save that was taken leaves the new one. After a refused sign-out the two disagree:
        // memory is signed out and the item is still stored.
        const std::optional<QByteArray> stored =
            c.refused ? std::optional(earlier) : c.signOut ? std::nullopt : std::optional(MCPAuth::encode(fresh));
        EXPECT_EQ(store.held, stored);
        setSecretStoreForTesting(nullptr);
    }
}

TEST(MCPAuth, TokenEndpointFailures) {
    struct Case {
        const char* what;
        int status;
        std::optional<QByteArray> answer; // none: the endpoint is not on the fake
        QString endpoint;
        // The endpoint is turned down before a request is sent, so the fake must see none; in the
        // other cases it sees exactly one.
        bool refused;
    };
    World world;
    const QString fake = world.server.http.url(QStringLiteral("/token")).toString();
    // An expires_in that is text fails the whole answer, although the access token in it could be
    // read. The fake's own address is accepted, so it is the place of the first endpoint that gets
    // it refused, not plain http alone.
    const Case cases[] = {
        {"an http endpoint elsewhere", 0, std::nullopt, QStringLiteral("http://auth.example/token"), true},
        {"a file endpoint", 0, std::nullopt, QStringLiteral("file:///etc/passwd"), true},
        {"expires_in as text", 200, R"({"access_token":"a","expires_in":"60"})", fake, false},
        {"no access token", 200, R"({"token_type":"bearer"})", fake, false},
        {"a refusal echoing the secret", 400, R"({"error":"invalid_grant","refresh":"refresh+1"})", fake, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One World serves all the cases, so the recorded requests are cleared to count those of
        // each case by itself.
        world.server.http.clearRequests();
        if (c.answer)
            world.server.http.on("POST", QStringLiteral("/token"),
                                 Reply::json(c.status, *c.answer));
        auto stored = credentials(QUrl(c.endpoint));
        world.auth->save(stored);
        const auto got = test::finish(world.auth->refresh());
        ASSERT_FALSE(got);
        EXPECT_EQ(world.server.http.requests().size(), c.refused ? 0u : 1u);
        // The body of the last case repeats the refresh token. Neither the text shown to the user
        // nor the one for the log may pass it on.
        EXPECT_FALSE(text(got.error()).contains(u"refresh+1"));
        EXPECT_FALSE(describeForLog(got.error()).contains(u"refresh+1"));
        // A failed renewal changes nothing in memory, so a later try still has the refresh token
        // to work with.
        EXPECT_EQ(world.auth->credentials(), stored);
    }
    // An expires_in of null counts as none.
    const auto decoded = MCPAuth::decodeTokenResponse(R"({"access_token":"a","expires_in":null})");
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->expiresIn);
    // No refresh token: refused like the endpoint would.
    auto noRefresh = credentials(QUrl(fake));
    noRefresh.refreshToken.reset();
    world.auth->save(noRefresh);
    const auto refused = test::finish(world.auth->refresh());
    ASSERT_FALSE(refused);
    // Errors of the token endpoint go under the name "Notes sign-in", which tells them from those
    // of the MCP server itself, named "Notes".
    EXPECT_TRUE(isHttpError(refused.error(), QStringLiteral("Notes sign-in"), 400));
}

// The server asks the client something on the call's stream and holds the
// answer back until it has the client's replies: a ping gets an empty
// result, any other request "Method not found", a notification nothing; all
// in the call's session.
TEST(MCPClient, AnswersTheServersRequests) {
    World world;
    // The stream ends without an answer to the call. Its event id e1 allows the client to take it
    // up again, and the retry line sets a wait of 200 ms before it does.
    world.server.methods[QStringLiteral("tools/call")] = [](const Request&) {
        return events("id: e1\nretry: 200\n"
                      "data: {\"jsonrpc\":\"2.0\",\"id\":\"p1\",\"method\":\"ping\"}\n\n"
                      "data: {\"jsonrpc\":\"2.0\",\"id\":9,\"method\":\"roots/list\"}\n\n"
                      "data: {\"jsonrpc\":\"2.0\",\"method\":\"notifications/progress\"}\n\n");
    };
    // As long as both replies have not come in, a GET gets a newer event id and a closed stream,
    // which sends the client round once more. With two replies recorded it gets the answer to id
    // 2.
    world.server.http.on("GET", QStringLiteral("/mcp"), [&](const Request&) {
        return world.server.answers().size() == 2 ? events("id: e3\ndata: " + kDone + "\n\n")
                                                  : events("id: e2\nretry: 200\n\n");
    });
    // The waits between the GETs run on the fake clock, so the call would not get past the first
    // one unless something moved that clock on.
    const auto got = finishAdvancing(world.client->callTool(QStringLiteral("t"), {}), world.clock);
    ASSERT_TRUE(got) << text(got.error()).toStdString();
    EXPECT_EQ(got->text, QStringLiteral("done"));

    const std::vector<Request> answers = world.server.answers();
    ASSERT_EQ(answers.size(), 2u);
    // Kept by id so that the order in which the two replies arrive does not matter. The number 9
    // becomes the text "9" to share a key type with "p1".
    std::map<QString, QJsonObject> byId;
    for (const Request& answer : answers) {
        EXPECT_EQ(answer.method, "POST");
        EXPECT_EQ(answer.header("Mcp-Session-Id"), "s1");
        EXPECT_EQ(answer.header("Authorization"), "Bearer token-1");
        EXPECT_EQ(answer.header("MCP-Protocol-Version"), "2025-11-25");
        const QJsonValue id = answer.json().value("id");
        byId[id.isString() ? id.toString() : QString::number(id.toInt())] = answer.json();
    }
    // Each id goes back in the type it came in, "p1" as text and 9 as a number, since the server
    // matches its requests by it.
    EXPECT_EQ(byId["p1"], (QJsonObject{{"jsonrpc", "2.0"}, {"id", "p1"}, {"result", QJsonObject()}}));
    EXPECT_EQ(byId["9"], (QJsonObject{{"jsonrpc", "2.0"},
                                      {"id", 9},
                                      {"error", QJsonObject{{"code", -32601}, {"message", "Method not found"}}}}));
    EXPECT_EQ(world.server.posts(QStringLiteral("tools/call")).size(), 1u);
}

// A stream the server ends after an event id and before the answer is taken
// up with a GET naming the last event id, after the wait the server asked
// for and within the call's own time; the call itself is never posted again.
// The call's post had a 2xx head, so a call that still fails (the stream cut,
// its take-up refused or out of reach) may have been carried out.
TEST(MCPClient, TakesUpAStreamEndedBeforeItsAnswer) {
    struct Case {
        const char* what;
        QByteArray stream;
        // The answers to the GETs in turn. A GET beyond the last of them gets a 500.
        std::vector<Reply> gets;
        std::optional<QString> error; // none: "done"
        // The Last-Event-ID expected on each GET. Its length is also the number of GETs that may
        // reach the server.
        std::vector<QByteArray> lastEventIDs;
        // The least time in fake seconds from the post to the last GET, which is the sum of the
        // waits. In the second case the newer stream names no retry, so the 300 ms of the first
        // stand and two waits give 0.6. It is not compared when no GET came.
        double waited;
        bool cut = false;         // the post's stream breaks midway
        bool unreachable = false; // the server takes no connection after the post
    };
    // Past the half of the stream where a cut one breaks off.
    const QByteArray padding = ": " + QByteArray(200, 'x') + "\n\n";
    // A retry of 120000 is 120 s, longer than the call may take, so that case ends without a GET.
    // The time-out has to come from the client, since finishAdvancing moves the clock on by no
    // more than 100 s. Where no event id was given, the failure comes without a wait or a GET.
    const Case cases[] = {
        {"primed and closed, answered on the GET", "id: e1\nretry: 500\ndata:\n\n",
         {events("id: e2\ndata: " + kDone + "\n\n")}, std::nullopt, {"e1"}, 0.5},
        {"closed again, taken up from the newer id", "id: e1\nretry: 300\ndata:\n\n",
         {events("id: e2\n\n"), events("data: " + kDone + "\n\n")}, std::nullopt, {"e1", "e2"}, 0.6},
        {"no retry named: one second", "id: 7\n\n", {events("data: " + kDone + "\n\n")}, std::nullopt, {"7"}, 1},
        {"no event id: nothing to take up", "retry: 10\ndata: {\"method\":\"x\"}\n\n", {},
         QStringLiteral("Unexpected response: no answer to request 2"), {}, 0},
        {"a wait past the call's time", "id: e1\nretry: 120000\n\n", {},
         QStringLiteral("Notes didn't finish its answer in time."), {}, 0},
        {"the GET refused", "id: e1\nretry: 10\n\n", {Reply::json(405, R"({"error":"no streams"})")},
         describe(RequestError{APIError::http(QStringLiteral("Notes"), 405, R"({"error":"no streams"})")}), {"e1"},
         0.01},
        {"cut midway, the GET refused the token", "id: e1\nretry: 10\n\n" + padding,
         {Reply::json(401, R"({"error":"expired"})")},
         QStringLiteral("Notes didn't accept the key. Check it in Settings → Advanced."), {"e1"}, 0.01, true},
        {"the GET finds no server", "id: e1\nretry: 10\n\n", {}, QStringLiteral("Couldn't connect to 127.0.0.1."), {},
         0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        double postedAt = 0;
        std::vector<double> gotAt;
        world.server.methods[QStringLiteral("tools/call")] = [&](const Request&) {
            postedAt = world.clock.continuousNow();
            // Done inside the handler, so the post itself still gets its answer while the GET that
            // follows finds nobody listening.
            if (c.unreachable)
                world.server.http.stopListening();
            return c.cut ? Reply::cutShort(events(c.stream)) : events(c.stream);
        };
        std::vector<Request> gets;
        world.server.http.on("GET", QStringLiteral("/mcp"), [&](const Request& r) {
            gets.push_back(r);
            gotAt.push_back(world.clock.continuousNow());
            // This request is already in gets, hence the minus one: the first GET makes the size 1
            // and takes element 0.
            return gets.size() <= c.gets.size() ? c.gets[gets.size() - 1] : Reply::json(500, "{}");
        });
        const auto got = finishAdvancing(world.client->callTool(QStringLiteral("t"), {}), world.clock);
        if (c.error) {
            ASSERT_FALSE(got);
            EXPECT_EQ(text(got.error()), *c.error);
            // This holds in the last case too, although its final error is a connection that was
            // not made: the post had reached the server before, so the call must not pass for one
            // never sent.
            EXPECT_FALSE(errorMeansNotSent(got.error()));
        } else {
            ASSERT_TRUE(got) << text(got.error()).toStdString();
            EXPECT_EQ(got->text, QStringLiteral("done"));
        }
        ASSERT_EQ(gets.size(), c.lastEventIDs.size());
        for (std::size_t i = 0; i < gets.size(); ++i) {
            EXPECT_EQ(gets[i].header("Last-Event-ID"), c.lastEventIDs[i]);
            EXPECT_EQ(gets[i].header("Accept"), "text/event-stream");
            EXPECT_EQ(gets[i].header("Mcp-Session-Id"), "s1");
            EXPECT_EQ(gets[i].header("Authorization"), "Bearer token-1");
        }
        if (!gotAt.empty()) {
            // Only a lower bound, because the fake clock moves in steps of 20 ms and a wait can
            // end a little late. The 1e-9 allows for rounding when many such steps are added up.
            EXPECT_GE(gotAt.back() - postedAt, c.waited - 1e-9);
        }
        EXPECT_EQ(world.server.posts(QStringLiteral("tools/call")).size(), 1u);
    }
}

} // namespace brx::mcpclient_test

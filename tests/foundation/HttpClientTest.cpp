#include "foundation/HttpClient.h"

#include "foundation/Endpoints.h"

#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"

#include <QTcpServer>
#include <algorithm>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;

TEST(HttpClientTest, EveryHttpStatusIsAnAnswerWithItsBody) {
    FakeHttpServer server;
    test::FakeClock clock;
    HttpClient client(clock);
    for (int status : {200, 404, 429, 503}) {
        server.on("POST", "/x", FakeHttpServer::Reply::json(status, "{\"n\":" + QByteArray::number(status) + "}"));
        HttpRequest request;
        request.method = "POST";
        request.url = server.url("/x");
        request.body = "{}";
        request.header("Content-Type", "application/json");
        const HttpResult result = test::finish(client.send(request));
        ASSERT_TRUE(result.has_value()) << status;
        EXPECT_EQ(result->status, status);
        EXPECT_EQ(result->body, "{\"n\":" + QByteArray::number(status) + "}");
        EXPECT_EQ(result->header("content-type"), "application/json");
    }
    EXPECT_EQ(server.requests().back().header("Content-Type"), "application/json");
}

TEST(HttpClientTest, TransportFailuresAreToldApart) {
    FakeHttpServer server;
    test::FakeClock clock;
    HttpClient client(clock);

    // No answer: the client's own time-out, on its clock, ends the request.
    server.on("GET", "/hang", FakeHttpServer::Reply::hang());
    HttpRequest slow;
    slow.url = server.url("/hang");
    slow.timeoutSeconds = 30;
    auto pending = client.send(slow);
    ASSERT_TRUE(test::spinUntil([&] { return server.count("/hang") == 1; }));
    clock.advance(29);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pending.isReady());
    clock.advance(1);
    const HttpResult timedOut = test::finish(std::move(pending));
    ASSERT_FALSE(timedOut.has_value());
    EXPECT_EQ(timedOut.error().kind, HttpError::Kind::timedOut);
    EXPECT_EQ(timedOut.error().description, "The request to 127.0.0.1 timed out.");

    // A cancel stops the exchange at once, with the clock standing still: the
    // server sees the connection close, and it is no time-out.
    CancelToken cancel;
    auto cancelling = client.send(slow, cancel);
    ASSERT_TRUE(test::spinUntil([&] { return server.count("/hang") == 2 && server.openConnections() == 1; }));
    cancel.cancel();
    ASSERT_TRUE(test::spinUntil([&] { return cancelling.isReady(); }));
    const HttpResult cancelled = test::finish(std::move(cancelling));
    ASSERT_FALSE(cancelled.has_value());
    EXPECT_EQ(cancelled.error().kind, HttpError::Kind::cancelled);
    EXPECT_EQ(cancelled.error().description, "The request to 127.0.0.1 was stopped.");
    EXPECT_TRUE(test::spinUntil([&] { return server.openConnections() == 0; }));
    // Under a token already cancelled nothing is sent.
    const HttpResult notSent = test::finish(client.send(slow, cancel));
    ASSERT_FALSE(notSent.has_value());
    EXPECT_EQ(notSent.error().kind, HttpError::Kind::cancelled);
    EXPECT_EQ(server.count("/hang"), 2);
    // A time-out that came before the cancel stays a time-out.
    CancelToken late;
    auto timingOut = client.send(slow, late);
    ASSERT_TRUE(test::spinUntil([&] { return server.count("/hang") == 3; }));
    clock.advance(30);
    late.cancel();
    const HttpResult stillTimedOut = test::finish(std::move(timingOut));
    ASSERT_FALSE(stillTimedOut.has_value());
    EXPECT_EQ(stillTimedOut.error().kind, HttpError::Kind::timedOut);

    // The connection dropped after the request went out.
    server.on("POST", "/drop", FakeHttpServer::Reply::close());
    HttpRequest dropped;
    dropped.method = "POST";
    dropped.url = server.url("/drop");
    const HttpResult lost = test::finish(client.send(dropped));
    ASSERT_FALSE(lost.has_value());
    EXPECT_EQ(lost.error().kind, HttpError::Kind::connectionLost);

    // Nothing listens: nothing was sent.
    HttpRequest nowhere;
    nowhere.url = test::unusedLocalUrl();
    const HttpResult refused = test::finish(client.send(nowhere));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, HttpError::Kind::cannotConnect);
}

// A request that creates or changes something on the other side (every
// method but GET and HEAD) reaches the server at most once, wherever the
// connection breaks: the network layer must not send it again by itself, and
// once it went it is never "nothing was sent". Nor is it when the server took
// it and sent it on with a 303 to a GET that then fails.
TEST(HttpClientTest, ARequestThatCreatesOrChangesSomethingReachesTheServerAtMostOnce) {
    using Kind = HttpError::Kind;
    struct Sent {
        const char* what;
        QByteArray method;
        QByteArray body;
    };
    const Sent requests[] = {
        {"a POST", "POST", R"({"text":"On it."})"},
        {"a POST without a body", "POST", ""},
        {"a PATCH", "PATCH", R"({"attendees":[{"email":"me@x.com","responseStatus":"accepted"}]})"},
        {"a PUT", "PUT", R"({"vault":"sealed"})"},
        {"a DELETE", "DELETE", ""},
    };
    enum class Break { beforeReading, afterReading, midAnswer, seeOtherToNowhere, seeOtherRefused, seeOtherFetched };
    struct Point {
        const char* what;
        Break at;
        int arrived;
        std::vector<Kind> kinds; // what the failure may be told as; none: the answer comes back
    };
    const Point points[] = {
        // Closed before anything was read: whether Qt had written the body
        // yet depends on timing, so either "nothing went" or "may have gone".
        {"closed before the request was read", Break::beforeReading, 0, {Kind::cannotConnect, Kind::connectionLost}},
        {"closed after the request was read", Break::afterReading, 1, {Kind::connectionLost}},
        {"closed after the answer began", Break::midAnswer, 1, {Kind::connectionLost}},
        // The GET after a 303 is about what was done, not about the write.
        {"sent on by a 303 to where nothing listens", Break::seeOtherToNowhere, 1, {Kind::connectionLost}},
        {"sent on by a 303 to a GET answered 404", Break::seeOtherRefused, 1, {Kind::connectionLost}},
        {"sent on by a 303 to a GET answered 200", Break::seeOtherFetched, 1, {}},
    };
    for (const Sent& r : requests) {
        for (const Point& p : points) {
            SCOPED_TRACE(std::string(r.what) + ", " + p.what);
            FakeHttpServer server;
            test::FakeClock clock;
            HttpClient client(clock);
            const FakeHttpServer::Reply answer = FakeHttpServer::Reply::json(200, R"({"ok":true,"ts":"1.0002"})");
            const bool seeOther = p.at == Break::seeOtherToNowhere || p.at == Break::seeOtherRefused ||
                                  p.at == Break::seeOtherFetched;
            const QByteArray done =
                p.at == Break::seeOtherToNowhere ? test::unusedLocalUrl("/done").toEncoded() : QByteArray("/done");
            server.on(r.method, "/create",
                      p.at == Break::afterReading ? FakeHttpServer::Reply::close()
                      : p.at == Break::midAnswer  ? FakeHttpServer::Reply::cutShort(answer)
                      : seeOther                  ? FakeHttpServer::Reply::redirect(303, done)
                                                  : answer);
            server.on("GET", "/done", FakeHttpServer::Reply::json(p.at == Break::seeOtherRefused ? 404 : 200, "{}"));
            server.closeConnectionsUnread(p.at == Break::beforeReading);
            // A GET first leaves a connection kept alive, which a later
            // request must not take (the server may close it meanwhile).
            server.on("GET", "/before", FakeHttpServer::Reply::json(200, "{}"));
            HttpRequest before;
            before.url = server.url("/before");
            if (p.at != Break::beforeReading) {
                ASSERT_TRUE(test::finish(client.send(before)).has_value());
            }
            HttpRequest request;
            request.method = r.method;
            request.url = server.url("/create");
            request.body = r.body;
            const HttpResult result = test::finish(client.send(request));
            if (p.kinds.empty()) {
                ASSERT_TRUE(result.has_value()) << result.error().description.toStdString();
                EXPECT_EQ(result->status, 200);
                EXPECT_EQ(server.count("/done"), 1);
            } else {
                ASSERT_FALSE(result.has_value()) << result->status;
                EXPECT_NE(std::ranges::find(p.kinds, result.error().kind), p.kinds.end()) << int(result.error().kind);
            }
            QCoreApplication::processEvents();
            EXPECT_EQ(server.count("/create"), p.arrived);
            const auto written =
                std::ranges::find(server.requests(), QString("/create"), &FakeHttpServer::Request::path);
            if (p.arrived == 1 && written != server.requests().end()) {
                EXPECT_EQ(written->method, r.method);
                EXPECT_EQ(written->body, r.body);
            }
        }
    }
}

// Every POST has a connection of its own, even when the server would keep
// it open and many POSTs end at once; each is closed soon after its answer,
// and one that goes later opens a new one.
TEST(HttpClientTest, EachPostHasAConnectionOfItsOwnClosedAfterItsAnswer) {
    FakeHttpServer server;
    test::FakeClock clock;
    HttpClient client(clock);
    server.on("POST", "/create", FakeHttpServer::Reply::json(200, "{}"));
    auto post = [&] {
        HttpRequest request;
        request.method = "POST";
        request.url = server.url("/create");
        request.body = "{}";
        return client.send(request);
    };
    constexpr int kAtOnce = 12;
    std::vector<QCoro::Task<HttpResult>> sending;
    for (int i = 0; i < kAtOnce; ++i)
        sending.push_back(post());
    for (QCoro::Task<HttpResult>& task : sending)
        ASSERT_TRUE(test::finish(std::move(task)).has_value());
    EXPECT_EQ(server.count("/create"), kAtOnce);
    EXPECT_EQ(server.connectionsMade(), kAtOnce);
    EXPECT_TRUE(test::spinUntil([&] { return server.openConnections() == 0; }));

    ASSERT_TRUE(test::finish(post()).has_value());
    EXPECT_EQ(server.connectionsMade(), kAtOnce + 1);
    EXPECT_TRUE(test::spinUntil([&] { return server.openConnections() == 0; }));
}

TEST(HttpClientTest, KeysGoOnlyOverHttpsOrToThisMachineAndNeverFollowARedirectElsewhere) {
    FakeHttpServer server;
    FakeHttpServer other;
    test::FakeClock clock;
    HttpClient client(clock);
    other.on("GET", "/landing", FakeHttpServer::Reply::json(200, "{}"));
    QUrl elsewhere = other.baseUrl();
    elsewhere.setHost("localhost"); // another origin than 127.0.0.1
    elsewhere.setPath("/landing");
    server.on("GET", "/away", FakeHttpServer::Reply::redirect(302, elsewhere.toEncoded()));
    server.on("POST", "/home", FakeHttpServer::Reply::redirect(307, "/here"));
    server.on("POST", "/here", FakeHttpServer::Reply::json(201, "{}"));

    HttpRequest keyed;
    keyed.url = server.url("/away");
    keyed.header("Authorization", "Bearer sk-secret");
    const HttpResult redirected = test::finish(client.send(keyed));
    ASSERT_FALSE(redirected.has_value());
    EXPECT_EQ(redirected.error().kind, HttpError::Kind::refused);
    EXPECT_FALSE(redirected.error().description.contains("sk-secret"));
    EXPECT_TRUE(other.requests().empty());

    HttpRequest plain;
    plain.url = server.url("/away");
    const HttpResult followed = test::finish(client.send(plain));
    ASSERT_TRUE(followed.has_value());
    EXPECT_EQ(followed->status, 200);
    EXPECT_EQ(other.count("/landing"), 1);

    // Same origin: followed with the method, body and key kept.
    HttpRequest same;
    same.method = "POST";
    same.url = server.url("/home");
    same.body = "{\"a\":1}";
    same.header("Authorization", "Bearer sk-secret");
    const HttpResult kept = test::finish(client.send(same));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->status, 201);
    EXPECT_EQ(server.requests().back().body, "{\"a\":1}");
    EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer sk-secret");

    // A key never goes out over plain http to another machine.
    HttpRequest insecure;
    insecure.url = QUrl("http://example.invalid/api");
    insecure.header("Authorization", "Bearer sk-secret");
    const HttpResult blocked = test::finish(client.send(insecure));
    ASSERT_FALSE(blocked.has_value());
    EXPECT_EQ(blocked.error().kind, HttpError::Kind::refused);
}

TEST(HttpClientTest, AddressesAreBuiltSegmentBySegment) {
    const QUrl base("https://api.example.com/v1");
    struct Case {
        QStringList segments;
        const char* expected; // null: refused
    } cases[] = {
        {{"users", "a b"}, "https://api.example.com/v1/users/a%20b"},
        {{"events", "x?y#z"}, "https://api.example.com/v1/events/x%3Fy%23z"},
        {{"events", ".."}, nullptr},
        {{"events", "."}, nullptr},
        {{"events", "a/b"}, nullptr},
        {{"events", ""}, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> url = appendingPathSegments(base, c.segments);
        if (!c.expected) {
            EXPECT_FALSE(url.has_value()) << c.segments.join('|').toStdString();
            continue;
        }
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->toEncoded(), QByteArray(c.expected));
    }
    EXPECT_EQ(appendingPathSegments(QUrl("https://svc.example.com/"), {"api", "ai", "decisions"})->toString(),
              "https://svc.example.com/api/ai/decisions");

    FakeHttpServer server;
    test::FakeClock clock;
    HttpClient client(clock);
    server.on("GET", "/q", FakeHttpServer::Reply::json(200, "{}"));
    HttpRequest request;
    request.url = withQuery(server.url("/q"), {{"q", "from:a+b@x.com & more"}, {"n", "1"}});
    ASSERT_TRUE(test::finish(client.send(request)).has_value());
    EXPECT_EQ(server.requests().back().query.queryItemValue("q", QUrl::FullyDecoded), "from:a+b@x.com & more");
    EXPECT_TRUE(server.requests().back().rawQuery.contains("%2B"));

    EXPECT_TRUE(isSafeServiceAddress(QUrl("https://svc.example.com")));
    EXPECT_TRUE(isSafeServiceAddress(QUrl("http://127.0.0.1:8080")));
    EXPECT_TRUE(isSafeServiceAddress(QUrl("http://[::1]:8080")));
    EXPECT_FALSE(isSafeServiceAddress(QUrl("http://svc.example.com")));
    EXPECT_FALSE(isSafeServiceAddress(QUrl("ftp://svc.example.com")));
    // Every built-in address is a safe one (the build refuses another
    // service or AI host).
    const Endpoints live = Endpoints::live();
    for (const QUrl& url : {live.brenvixService, live.openAI, live.gmail, live.slack, live.anthropic,
                            live.googleAuthorization, live.googleToken, live.googleRevoke, live.googleDrive,
                            live.googleCalendar})
        EXPECT_TRUE(isSafeServiceAddress(url)) << url.toString().toStdString();
}

} // namespace
} // namespace brx

#include "foundation/HttpClient.h"
#include "slack/SlackClient.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeSlack.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace brx {
namespace {

using test::FakeHttpServer;
using test::FakeSlack;
using Reply = FakeHttpServer::Reply;

const QString kToken = QStringLiteral("xoxp-secret-token");

QString path(const char* method) { return QStringLiteral("/api/") + QString::fromLatin1(method); }

Reply ok(const QByteArray& members) { return Reply::json(200, R"({"ok":true)" + members + "}"); }

Reply tooMany(const QByteArray& retryAfter) {
    Reply r = Reply::json(429, R"({"ok":false,"error":"ratelimited"})");
    if (!retryAfter.isNull())
        r.headers.append(qMakePair(QByteArray("Retry-After"), retryAfter));
    return r;
}

// Answers each request with the next of `replies`, the last one for ever.
FakeHttpServer::Handler inTurn(std::vector<Reply> replies) {
    auto next = std::make_shared<std::size_t>(0);
    return [replies = std::move(replies), next](const FakeHttpServer::Request&) {
        const Reply r = replies[std::min(*next, replies.size() - 1)];
        ++*next;
        return r;
    };
}

const APIError* apiError(const RequestError& e) { return std::get_if<APIError>(&e); }

template <class T> QCoro::Task<> keepResult(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> out) {
    *out = co_await std::move(task);
}

class SlackClientTest : public ::testing::Test {
protected:
    SlackClient client() { return SlackClient(http, clock, server.url(QStringLiteral("/api")), kToken); }

    template <class T> T run(QCoro::Task<T>&& task) { return test::finish(std::move(task)); }

    // Starts `task`; its result arrives in the returned value.
    template <class T> std::shared_ptr<std::optional<T>> start(QCoro::Task<T>&& task) {
        auto out = std::make_shared<std::optional<T>>();
        running_.push_back(keepResult(std::move(task), out));
        return out;
    }

    // Runs the event loop until the client says it waits out a rate limit.
    bool waitsOutRateLimit(int times) {
        return test::spinUntil([&] {
            int n = 0;
            for (const std::string& line : log.lines)
                n += line.find("rate limited") != std::string::npos;
            return n >= times;
        });
    }

    // Lets the event loop run a little: nothing should happen meanwhile.
    static void settle() { QTest::qWait(50); }

    test::LogCapture log;
    test::FakeClock clock;
    FakeHttpServer server;
    HttpClient http{clock};
    std::vector<QCoro::Task<>> running_;

    void TearDown() override {
        for (const std::string& line : log.lines)
            EXPECT_EQ(line.find(kToken.toStdString()), std::string::npos) << line;
    }
};

TEST_F(SlackClientTest, IdentityReadsTheUserAndTeamAndRefusesAnAnswerWithoutThem) {
    struct Case {
        const char* label;
        Reply reply;
        std::optional<SlackClient::Identity> identity;
        int status;
        const char* body;
    };
    const Case cases[] = {
        {"whole", ok(R"(,"user_id":"U1","team_id":"T1","url":"https://acme.slack.com/")"),
         SlackClient::Identity{"U1", "T1", "https://acme.slack.com/"}, 0, ""},
        {"no url", ok(R"(,"user_id":"U1","team_id":"T1")"), SlackClient::Identity{"U1", "T1", ""}, 0, ""},
        {"no team", ok(R"(,"user_id":"U1")"), std::nullopt, 200, "auth.test returned no user"},
        {"team not text", ok(R"(,"user_id":"U1","team_id":7)"), std::nullopt, 200, "auth.test returned no user"},
        {"refused token", Reply::json(200, R"({"ok":false,"error":"invalid_auth"})"), std::nullopt, 200,
         "invalid_auth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.on("GET", path("auth.test"), c.reply);
        const auto result = run(client().identity());
        if (c.identity) {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(*result, *c.identity);
            continue;
        }
        ASSERT_FALSE(result.has_value());
        const APIError* e = apiError(result.error());
        ASSERT_TRUE(e);
        EXPECT_EQ(e->service, "Slack");
        EXPECT_EQ(e->status, c.status);
        EXPECT_EQ(e->body, c.body);
    }
    // A refused token reads as a lost connection; the token is only ever in
    // the header.
    const auto refused = run(client().identity());
    EXPECT_EQ(describe(refused.error()), "Lost connection to Slack.");
    for (const FakeHttpServer::Request& r : server.requests()) {
        EXPECT_EQ(r.header("Authorization"), "Bearer " + kToken.toUtf8());
        EXPECT_FALSE(r.rawQuery.contains("xoxp"));
    }
}

TEST_F(SlackClientTest, RefusalsCarryTheStatusAndSlacksErrorWord) {
    struct Case {
        const char* label;
        Reply reply;
        int status;
        QString body;
        APIError::Kind kind = APIError::Kind::http;
    };
    const Case cases[] = {
        {"ok false", Reply::json(200, R"({"ok":false,"error":"channel_not_found"})"), 200, "channel_not_found"},
        {"no error word", Reply::json(500, R"({"ok":false})"), 500, R"({"ok":false})"},
        // A 2xx that doesn't say whether it worked is no refusal of Slack's:
        // what it answers may have been done.
        {"ok is a number", Reply::json(200, R"({"ok":1})"), 0, {}, APIError::Kind::badResponse},
        {"success status only", Reply::json(200, R"({"channel":{}})"), 0, {}, APIError::Kind::badResponse},
        // A proxy's page that is no JSON keeps its status: a server error.
        {"html page", Reply::json(502, "<html>Bad gateway</html>"), 502, "<html>Bad gateway</html>"},
        // A token echoed back never reaches an error text.
        {"echoed token", Reply::json(200, R"({"ok":false,"why":"xoxp-secret-token"})"), 200, R"({"ok":false,"why":"…"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.on("GET", path("conversations.info"), c.reply);
        const auto result = run(client().call(QStringLiteral("conversations.info"), {}));
        ASSERT_FALSE(result.has_value());
        const APIError* e = apiError(result.error());
        ASSERT_TRUE(e);
        EXPECT_EQ(e->kind, c.kind);
        EXPECT_EQ(e->status, c.status);
        EXPECT_EQ(e->body, c.body);
    }
    // Success that is no JSON is an unexpected answer.
    server.on("GET", path("auth.test"), Reply::json(200, "not json"));
    const auto garbled = run(client().call(QStringLiteral("auth.test"), {}));
    ASSERT_FALSE(garbled.has_value());
    ASSERT_TRUE(apiError(garbled.error()));
    EXPECT_EQ(apiError(garbled.error())->kind, APIError::Kind::badResponse);
}

TEST_F(SlackClientTest, ARateLimitIsWaitedOutOnTheClockThenSentAgain) {
    server.on("GET", path("auth.test"), inTurn({tooMany("2"), ok(R"(,"user_id":"U1","team_id":"T1")")}));
    const auto result = start(client().identity());

    ASSERT_TRUE(waitsOutRateLimit(1));
    clock.advance(1.9);
    settle();
    EXPECT_EQ(server.count(path("auth.test")), 1);
    clock.advance(0.1);
    ASSERT_TRUE(test::spinUntil([&] { return result->has_value(); }));
    ASSERT_TRUE(result->value().has_value());
    EXPECT_EQ(result->value()->userId, "U1");
    EXPECT_EQ(server.count(path("auth.test")), 2);
}

TEST_F(SlackClientTest, TheWaitIsRetryAfterAtMostAMinuteAndHalfAMinuteWhenUnreadable) {
    struct Case {
        QByteArray header;
        double wait;
    };
    const Case cases[] = {{"120", 60},  {QByteArray(), 30}, {"Wed, 21 Oct 2026 07:28:00 GMT", 30},
                          {"nan", 30},  {"inf", 30},        {"1e1", 30},
                          {"0.5", 0.5}, {"-3", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.isNull() ? "missing" : c.header.constData());
        server.clearRequests();
        log.lines.clear();
        server.on("GET", path("auth.test"), inTurn({tooMany(c.header), ok(R"(,"user_id":"U1","team_id":"T1")")}));
        const auto result = start(client().identity());
        ASSERT_TRUE(waitsOutRateLimit(1));
        if (c.wait > 0) {
            clock.advance(c.wait - 0.01);
            settle();
            EXPECT_EQ(server.count(path("auth.test")), 1);
        }
        clock.advance(0.01);
        ASSERT_TRUE(test::spinUntil([&] { return result->has_value(); }));
        EXPECT_TRUE(result->value().has_value());
        EXPECT_EQ(server.count(path("auth.test")), 2);
    }
}

TEST_F(SlackClientTest, AThirdRateLimitIsTheAnswerAndNoFourthRequestGoes) {
    server.on("GET", path("auth.test"), tooMany("1"));
    const auto result = start(client().identity());
    ASSERT_TRUE(waitsOutRateLimit(1));
    clock.advance(1);
    ASSERT_TRUE(waitsOutRateLimit(2));
    clock.advance(1);
    ASSERT_TRUE(test::spinUntil([&] { return result->has_value(); }));
    ASSERT_FALSE(result->value().has_value());
    const APIError* e = apiError(result->value().error());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->status, 429);
    EXPECT_EQ(e->body, "ratelimited");
    EXPECT_EQ(describe(result->value().error()), "Slack asked Brenvix to slow down. It will try again shortly.");
    clock.advance(120);
    settle();
    EXPECT_EQ(server.count(path("auth.test")), 3);
}

TEST_F(SlackClientTest, KeepGoingIsAskedBeforeEverySend) {
    server.on("POST", path("chat.postMessage"), inTurn({tooMany("5"), ok(R"(,"ts":"1.000200")")}));
    // Refused at once: nothing reaches Slack.
    const auto never = run(client().postMessage(QStringLiteral("hi"), QStringLiteral("C1"), std::nullopt, true, false,
                                                [] { return false; }));
    ASSERT_FALSE(never.has_value());
    ASSERT_TRUE(std::holds_alternative<HttpError>(never.error()));
    EXPECT_EQ(std::get<HttpError>(never.error()).kind, HttpError::Kind::outOfTime);
    EXPECT_EQ(describe(never.error()), "This computer paused before it began, so nothing went.");
    EXPECT_EQ(server.count(path("chat.postMessage")), 0);

    // Time runs out during the wait: the message is not posted again.
    auto asked = std::make_shared<int>(0);
    const auto result = start(client().postMessage(QStringLiteral("hi"), QStringLiteral("C1"), std::nullopt, true,
                                                   false, [asked] { return ++*asked == 1; }));
    ASSERT_TRUE(waitsOutRateLimit(1));
    clock.advance(5);
    ASSERT_TRUE(test::spinUntil([&] { return result->has_value(); }));
    ASSERT_FALSE(result->value().has_value());
    EXPECT_EQ(std::get<HttpError>(result->value().error()).kind, HttpError::Kind::outOfTime);
    EXPECT_EQ(server.count(path("chat.postMessage")), 1);
}

TEST_F(SlackClientTest, ACancelledClientStopsItsRateLimitWait) {
    CancelToken cancel;
    server.on("GET", path("auth.test"), tooMany("30"));
    const SlackClient slack(http, clock, server.url(QStringLiteral("/api")), kToken, cancel);
    const auto result = start(slack.identity());
    ASSERT_TRUE(waitsOutRateLimit(1));
    cancel.cancel();
    ASSERT_TRUE(test::spinUntil([&] { return result->has_value(); }));
    ASSERT_FALSE(result->value().has_value());
    EXPECT_EQ(std::get<HttpError>(result->value().error()).kind, HttpError::Kind::cancelled);
    EXPECT_EQ(server.count(path("auth.test")), 1);
}

TEST_F(SlackClientTest, PostingSendsAFlatJsonObjectWithTheThreadAndItsChoices) {
    server.on("POST", path("chat.postMessage"), ok(R"(,"ts":"1712.000100")"));
    struct Case {
        std::optional<QString> thread;
        bool unfurl, broadcast;
        QJsonObject sent;
    };
    const QJsonObject base{{"channel", "C1"}, {"text", "Hi & bye"}};
    auto with = [&](std::initializer_list<std::pair<const char*, const char*>> more) {
        QJsonObject o = base;
        for (const auto& [k, v] : more)
            o.insert(QString::fromLatin1(k), QString::fromLatin1(v));
        return o;
    };
    const Case cases[] = {
        {QStringLiteral("1.0"), true, true, with({{"thread_ts", "1.0"}, {"reply_broadcast", "true"}})},
        {std::nullopt, true, true, base},
        {QStringLiteral("1.0"), false, false,
         with({{"thread_ts", "1.0"}, {"unfurl_links", "false"}, {"unfurl_media", "false"}})},
    };
    for (const Case& c : cases) {
        server.clearRequests();
        const auto ts = run(client().postMessage(QStringLiteral("Hi & bye"), QStringLiteral("C1"), c.thread, c.unfurl,
                                                 c.broadcast));
        ASSERT_TRUE(ts.has_value());
        EXPECT_EQ(*ts, QStringLiteral("1712.000100"));
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0].json(), c.sent);
        EXPECT_EQ(server.requests()[0].header("Content-Type"), "application/json; charset=utf-8");
        EXPECT_TRUE(server.requests()[0].rawQuery.isEmpty());
    }
}

// Slack reads the whole request, then drops the connection: the write went
// out once and may have been done, and nothing sends it again.
TEST_F(SlackClientTest, AWriteWhoseAnswerIsLostGoesOnceAndMayHaveBeenDone) {
    struct Case {
        const char* method;
        std::function<SlackClient::Result<std::optional<QString>>()> write;
    };
    const Case cases[] = {
        {"chat.postMessage",
         [&] {
             return client().postMessage(QStringLiteral("hi"), QStringLiteral("C1"), QStringLiteral("1.0"), false,
                                         false);
         }},
        {"conversations.open", [&] { return client().openDirectMessage(QStringLiteral("U2")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        server.clearRequests();
        server.on("POST", path(c.method), Reply::close());
        const auto written = run(c.write());
        ASSERT_FALSE(written.has_value());
        EXPECT_TRUE(answerNeverCame(written.error())) << describe(written.error()).toStdString();
        EXPECT_EQ(server.count(path(c.method)), 1);
    }
}

// The read-back of a post whose answer was lost: the user's own message with
// the posted text, newer than the time asked, in the thread or else the
// conversation.
TEST_F(SlackClientTest, APostWhoseAnswerWasLostIsFoundByWriterTextAndTime) {
    const QByteArray messages = R"(,"messages":[
        {"ts":"1712000000.000100","user":"U1","text":"Tom & Ann <@U7>"},
        {"ts":"1712000050.000100","user":"U2","text":"Tom & Ann <@U7>"},
        {"ts":"1712000060.000100","user":"U1","text":"Tom &amp; Ann <@U7> "}])";
    server.on("GET", path("conversations.replies"), ok(messages));
    server.on("GET", path("conversations.history"), ok(messages));
    struct Case {
        const char* what;
        std::optional<QString> thread;
        QString user, text;
        std::optional<QString> found;
        const char* read;
    };
    const Case cases[] = {
        {"a reply in its thread, Slack's escapes undone", QStringLiteral("1712000000.000100"),
         QStringLiteral("U1"), QStringLiteral("Tom & Ann <@U7>"), QStringLiteral("1712000060.000100"),
         "conversations.replies"},
        {"a message in the conversation", std::nullopt, QStringLiteral("U1"), QStringLiteral("Tom & Ann <@U7>"),
         QStringLiteral("1712000060.000100"), "conversations.history"},
        {"another writer's only", std::nullopt, QStringLiteral("U3"), QStringLiteral("Tom & Ann <@U7>"),
         std::nullopt, "conversations.history"},
        {"another text", std::nullopt, QStringLiteral("U1"), QStringLiteral("Tom"), std::nullopt,
         "conversations.history"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        const auto found = run(client().postedMessage(QStringLiteral("C1"), c.thread, c.user, c.text,
                                                      QStringLiteral("1712000010.000000")));
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, c.found);
        ASSERT_EQ(server.requests().size(), 1u);
        const FakeHttpServer::Request& read = server.requests()[0];
        EXPECT_EQ(read.path, path(c.read));
        EXPECT_EQ(read.query.queryItemValue("oldest"), "1712000010.000000");
        EXPECT_EQ(read.query.queryItemValue("ts"), c.thread.value_or(QString()));
    }
    server.on("GET", path("conversations.history"), Reply::json(500, "{}"));
    EXPECT_FALSE(run(client().postedMessage(QStringLiteral("C1"), std::nullopt, QStringLiteral("U1"),
                                            QStringLiteral("Tom"), QStringLiteral("0")))
                     .has_value());
}

// A post whose answer was lost, read back from a Slack that keeps its text
// in its own markup: links, mentions, escapes and line ends as Slack gives
// them back read as the text that was posted.
TEST_F(SlackClientTest, ALostPostIsFoundInTheFormSlackKeepsItIn) {
    test::FakeSlack slack(server, QStringLiteral("/api"), QStringLiteral("U1"), clock);
    slack.channelNames = {{QStringLiteral("C9"), QStringLiteral("eng")}};
    slack.postEnds = Reply::Behaviour::close;
    const QString since = QString::number(clock.now().unixSeconds() - 60, 'f', 6);
    struct Case {
        const char* what;
        const char* posted;
        const char* kept; // the text Slack gives back
    };
    const Case cases[] = {
        {"a bare link", "Fix is live: https://github.com/acme/app/pull/12",
         "Fix is live: <https://github.com/acme/app/pull/12>"},
        {"a link at a sentence's end, with a query", "See https://x.example/a?b=1&c=2.",
         "See <https://x.example/a?b=1&amp;c=2>."},
        {"a named link", "See <https://github.com/acme/app/pull/12|the pull request>",
         "See <https://github.com/acme/app/pull/12|the pull request>"},
        {"a mail address", "Write to ann@lee.io", "Write to <mailto:ann@lee.io|ann@lee.io>"},
        {"mentions", "<@U7> On it. Ask in <#C9>, <!here>", "<@U7> On it. Ask in <#C9|eng>, <!here>"},
        {"the characters Slack escapes", "Tom & Ann: 1 < 2 > 0", "Tom &amp; Ann: 1 &lt; 2 &gt; 0"},
        {"a text escaped before it went", "*Tom &amp; Ann* &lt;b&gt;", "*Tom &amp; Ann* &lt;b&gt;"},
        {"other character references as written", "&quot;quoted&quot;", "&amp;quot;quoted&amp;quot;"},
        {"Windows line ends", "First line\r\nSecond line\r\n", "First line\nSecond line\n"},
        {"an emoji, given back as its code", "Done \U0001F389 now", "Done :tada: now"},
        {"a skin tone, a joined emoji, a flag and a keycap",
         "\U0001F44D\U0001F3FD \U0001F469\u200D\U0001F4BB \U0001F1E9\U0001F1EA 1\uFE0F\u20E3 On it",
         ":+1::skin-tone-4: :female-technologist: :flag-de: :one: On it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool inThread : {false, true}) {
            const std::optional<QString> thread =
                inThread ? std::optional(slack.add(QStringLiteral("C1"), QStringLiteral("U2"), QStringLiteral("Q?")))
                         : std::nullopt;
            const QString posted = QString::fromUtf8(c.posted);
            ASSERT_FALSE(run(client().postMessage(posted, QStringLiteral("C1"), thread, false, false)).has_value());
            const FakeSlack::Message& kept = slack.messages(QStringLiteral("C1")).back();
            EXPECT_EQ(kept.text, QString::fromUtf8(c.kept));
            const auto found = run(client().postedMessage(QStringLiteral("C1"), thread, QStringLiteral("U1"), posted,
                                                          since));
            ASSERT_TRUE(found.has_value()) << describe(found.error()).toStdString();
            EXPECT_EQ(*found, kept.ts);
        }
    }
    // Another link is another text.
    const auto other = run(client().postedMessage(QStringLiteral("C1"), std::nullopt, QStringLiteral("U1"),
                                                  QStringLiteral("Fix is live: https://github.com/acme/app/pull/13"),
                                                  since));
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(*other, std::nullopt);
}

// The read-back reads every page back to the time asked, in the
// conversation or the thread; a page it can't read leaves the post unknown,
// never absent.
TEST_F(SlackClientTest, TheReadBackReadsEveryPageBackToTheTimeAsked) {
    test::FakeSlack slack(server, QStringLiteral("/api"), QStringLiteral("U1"), clock);
    const QString since = QString::number(clock.now().unixSeconds() - 60, 'f', 6);
    const QString parent = slack.add(QStringLiteral("C1"), QStringLiteral("U2"), QStringLiteral("Launch?"));
    slack.addOthers(QStringLiteral("C1"), 30);
    slack.add(QStringLiteral("C1"), QStringLiteral("U1"), QStringLiteral("Posted"));
    slack.addOthers(QStringLiteral("C1"), 450);
    // A thread lists its replies oldest first: ours is on its last page.
    slack.addOthers(QStringLiteral("C1"), 450, parent);
    slack.add(QStringLiteral("C1"), QStringLiteral("U1"), QStringLiteral("Posted"), parent);
    struct Case {
        const char* what;
        std::optional<QString> thread;
        const char* text;
        bool found;
        const char* method;
    };
    const Case cases[] = {
        {"in the conversation, three pages back", std::nullopt, "Posted", true, "conversations.history"},
        {"in the thread, three pages on", parent, "Posted", true, "conversations.replies"},
        {"not there: every page read", std::nullopt, "Never posted", false, "conversations.history"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        const auto found = run(client().postedMessage(QStringLiteral("C1"), c.thread, QStringLiteral("U1"),
                                                      QString::fromUtf8(c.text), since));
        ASSERT_TRUE(found.has_value()) << describe(found.error()).toStdString();
        EXPECT_EQ(found->has_value(), c.found);
        ASSERT_EQ(server.requests().size(), 3u) << "pages of 200 back to the post";
        for (std::size_t i = 0; i < server.requests().size(); ++i) {
            const FakeHttpServer::Request& read = server.requests()[i];
            EXPECT_EQ(read.path, path(c.method));
            EXPECT_EQ(read.query.queryItemValue("oldest"), since);
            EXPECT_EQ(read.query.hasQueryItem("cursor"), i > 0);
        }
    }
    // The second page can't be read: the post may be on it.
    server.clearRequests();
    slack.failingReads = {slack.reads() + 2};
    const auto cutOff = run(client().postedMessage(QStringLiteral("C1"), std::nullopt, QStringLiteral("U1"),
                                                   QStringLiteral("Never posted"), since));
    EXPECT_FALSE(cutOff.has_value());
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(SlackClientTest, PeopleByAddressKeepAPlusAndAnUnknownAddressIsNone) {
    server.on("GET", path("users.lookupByEmail"), [](const FakeHttpServer::Request& r) {
        if (r.query.queryItemValue("email", QUrl::FullyDecoded) == "ana+tag@x.com")
            return ok(R"(,"user":{"id":"U7"})");
        return Reply::json(200, R"({"ok":false,"error":"users_not_found"})");
    });
    const auto found = run(client().userID(QStringLiteral("ana+tag@x.com")));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, QStringLiteral("U7"));
    EXPECT_TRUE(server.requests().back().rawQuery.contains("ana%2Btag%40x.com"));

    const auto unknown = run(client().userID(QStringLiteral("bo@x.com")));
    ASSERT_TRUE(unknown.has_value());
    EXPECT_EQ(*unknown, std::nullopt);

    server.on("GET", path("users.lookupByEmail"), Reply::json(200, R"({"ok":false,"error":"missing_scope"})"));
    EXPECT_FALSE(run(client().userID(QStringLiteral("bo@x.com"))).has_value());
}

TEST_F(SlackClientTest, ListingsReadTheirPagesByCursor) {
    const QString list = path("users.conversations");
    server.on("GET", list, [](const FakeHttpServer::Request& r) {
        const QString cursor = r.query.queryItemValue("cursor", QUrl::FullyDecoded);
        if (cursor.isEmpty())
            return ok(R"(,"channels":[
                {"id":"D1","user":"U1","updated":1712000000123},
                {"id":"D2","user":"USLACKBOT","updated":1712000000},
                {"id":"D3","updated":0},
                {"id":"D4","user":"U4","is_user_deleted":true,"updated":-5},
                {"user":"U5"}, 7],
                "response_metadata":{"next_cursor":"page 2+"})");
        if (cursor == "page 2+")
            return ok(R"(,"channels":[{"id":"D6","user":"U6","is_ext_shared":true,"updated":"12"}],
                "has_more":false,"response_metadata":{"next_cursor":"page 3"})");
        return ok(R"(,"channels":[{"id":"D9","user":"U9"}])");
    });

    const auto page = run(client().listConversations(QStringLiteral("im")));
    ASSERT_TRUE(page.has_value()) << describe(page.error()).toStdString();
    ASSERT_EQ(page->conversations.size(), 4u);
    EXPECT_EQ(page->conversations[0].updated, Timestamp::fromUnixSeconds(1712000000.123));
    EXPECT_EQ(page->conversations[1].updated, Timestamp::fromUnixSeconds(1712000000));
    EXPECT_EQ(page->conversations[2].updated, SlackClient::kDistantPast);
    EXPECT_EQ(page->conversations[2].user, std::nullopt);
    EXPECT_TRUE(page->conversations[3].deletedUser);
    EXPECT_EQ(page->conversations[3].updated, SlackClient::kDistantPast);
    EXPECT_EQ(page->nextCursor, QStringLiteral("page 2+"));
    EXPECT_TRUE(page->hasMore); // no "has_more": a cursor says there is
    const FakeHttpServer::Request& asked = server.requests().back();
    EXPECT_EQ(asked.query.queryItemValue("types", QUrl::FullyDecoded), "im");
    EXPECT_EQ(asked.query.queryItemValue("limit"), "200");
    EXPECT_EQ(asked.query.queryItemValue("exclude_archived"), "true");
    EXPECT_FALSE(asked.query.hasQueryItem("cursor"));
}

TEST_F(SlackClientTest, MemberChannelsFollowTheCursorUpToThePagesAsked) {
    server.on("GET", path("users.conversations"), [](const FakeHttpServer::Request& r) {
        const QString cursor = r.query.queryItemValue("cursor", QUrl::FullyDecoded);
        const QByteArray n = cursor.isEmpty() ? "1" : cursor.toLatin1();
        return ok(R"(,"channels":[{"id":"C)" + n + R"(","name":"c)" + n + R"("},{"id":"X"}],
                     "response_metadata":{"next_cursor":")" + QByteArray::number(n.toInt() + 1) + R"("})");
    });
    const auto channels = run(client().memberChannels(3));
    ASSERT_TRUE(channels.has_value()) << describe(channels.error()).toStdString();
    const std::vector<SlackClient::Channel> expected{{"C1", "#c1"}, {"C2", "#c2"}, {"C3", "#c3"}};
    EXPECT_EQ(*channels, expected);
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.requests()[0].query.queryItemValue("types", QUrl::FullyDecoded), "public_channel,private_channel");
}

TEST_F(SlackClientTest, TheDirectMessageIsLookedForInFivePagesAtMost) {
    server.on("GET", path("conversations.list"), [](const FakeHttpServer::Request& r) {
        const int n = r.query.queryItemValue("cursor").isEmpty() ? 1 : r.query.queryItemValue("cursor").toInt();
        const QByteArray who = n == 6 ? "U6" : "U0";
        return ok(R"(,"channels":[{"id":"D)" + QByteArray::number(n) + R"(","user":")" + who + R"("}],
                     "response_metadata":{"next_cursor":")" + QByteArray::number(n + 1) + R"("})");
    });
    const auto sixth = run(client().directChannel(QStringLiteral("U6")));
    ASSERT_TRUE(sixth.has_value());
    EXPECT_EQ(*sixth, std::nullopt);
    EXPECT_EQ(server.requests().size(), 5u);

    server.clearRequests();
    const auto first = run(client().directChannel(QStringLiteral("U0")));
    EXPECT_EQ(*first, QStringLiteral("D1"));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(SlackClientTest, ConversationInfoGivesNamesSharingAndCounts) {
    server.on("GET", path("conversations.info"), [](const FakeHttpServer::Request& r) {
        const QString c = r.query.queryItemValue("channel");
        if (c == "C1")
            return ok(R"(,"channel":{"name":"general","is_ext_shared":true,"num_members":42.9,"user":"U1"})");
        if (c == "C2")
            return ok(R"(,"channel":{"num_members":1e300})");
        return ok(R"(,"channel":{"num_members":"12"})");
    });
    EXPECT_EQ(*run(client().placeName(QStringLiteral("C1"), QStringLiteral("channel"))), "#general");
    EXPECT_EQ(*run(client().placeName(QStringLiteral("C3"), QStringLiteral("group"))), "a channel");
    const auto requests = server.requests().size();
    EXPECT_EQ(*run(client().placeName(QStringLiteral("C1"), QStringLiteral("mpim"))), "Group message");
    EXPECT_EQ(*run(client().placeName(QStringLiteral("C1"), QStringLiteral("im"))), "Direct message");
    EXPECT_EQ(server.requests().size(), requests);

    EXPECT_EQ(*run(client().channelNameAndSharing(QStringLiteral("C1"))), std::make_pair(QStringLiteral("#general"), true));
    EXPECT_EQ(*run(client().channelNameAndSharing(QStringLiteral("C3"))), std::make_pair(QStringLiteral("a channel"), false));
    EXPECT_EQ(*run(client().memberCount(QStringLiteral("C1"))), 42);
    EXPECT_EQ(server.requests().back().query.queryItemValue("include_num_members"), "true");
    EXPECT_EQ(*run(client().memberCount(QStringLiteral("C2"))), std::nullopt);
    EXPECT_EQ(*run(client().memberCount(QStringLiteral("C3"))), std::nullopt);
    EXPECT_EQ(*run(client().directMessageUser(QStringLiteral("C1"))), QStringLiteral("U1"));
}

TEST_F(SlackClientTest, HistoryAndThreadReadsKeepWhatIsNewerAndReadPages) {
    server.on("GET", path("conversations.replies"), [](const FakeHttpServer::Request& r) {
        if (r.query.queryItemValue("cursor") == "more")
            return ok(R"(,"messages":[{"ts":"1712000003.000000","user":"U3","text":"last"}],"has_more":false)");
        return ok(R"(,"messages":[
            {"ts":"1712000000.000100","thread_ts":"1712000000.000100","user":"U1","text":"parent <@U9>",
             "reply_count":2,"latest_reply":"1712000002.000000","reply_users":["U2"]},
            {"ts":"1712000001.000000","thread_ts":"1712000000.000100","user":"U2","text":"reply","user_team":"T2"},
            {"ts":"nan","user":"U4"},
            {"user":"U5"},
            {"ts":"1712000002.000000","thread_ts":"1712000000.000100","bot_id":"B1","subtype":"bot_message"}],
            "has_more":true,"response_metadata":{"next_cursor":"more"})");
    });

    const auto users = run(client().threadReplyUsers(QStringLiteral("C1"), QStringLiteral("1712000000.000100"),
                                                     QStringLiteral("1712000000.000100")));
    const std::vector<QString> onlyReplies{"U2"};
    EXPECT_EQ(*users, onlyReplies);

    const auto page = run(client().repliesPage(QStringLiteral("C1"), QStringLiteral("1712000000.000100"),
                                               QStringLiteral("channel"), QStringLiteral("1711999999.000000"),
                                               std::nullopt, 200));
    ASSERT_TRUE(page.has_value());
    ASSERT_EQ(page->messages.size(), 4u);
    EXPECT_EQ(page->messages[0].threadTs, std::nullopt); // the parent names itself
    EXPECT_EQ(page->messages[1].threadTs, QStringLiteral("1712000000.000100"));
    EXPECT_EQ(page->messages[1].userTeam, QStringLiteral("T2"));
    EXPECT_EQ(page->messages[2].ts, "nan");
    EXPECT_EQ(page->messages[3].botId, QStringLiteral("B1"));
    ASSERT_EQ(page->parents.size(), 1u);
    EXPECT_EQ(page->parents[0].ts, "1712000000.000100");
    EXPECT_FALSE(page->parents[0].involvesUser); // no user asked about
    EXPECT_EQ(page->nextCursor, QStringLiteral("more"));
    EXPECT_TRUE(page->hasMore);

    const auto next = run(client().repliesPage(QStringLiteral("C1"), QStringLiteral("1712000000.000100"),
                                               QStringLiteral("channel"), QStringLiteral("0"), QStringLiteral("more"), 200));
    ASSERT_EQ(next->messages.size(), 1u);
    EXPECT_FALSE(next->hasMore);
    EXPECT_EQ(next->nextCursor, std::nullopt);

    // One message's text: a reply from its thread; a thread's own parent from
    // the history.
    const auto reply = run(client().messageText(QStringLiteral("C1"), QStringLiteral("1712000001.000000"),
                                                QStringLiteral("1712000000.000100")));
    EXPECT_EQ(*reply, QStringLiteral("reply"));
    EXPECT_EQ(server.requests().back().query.queryItemValue("limit"), "2");
    server.on("GET", path("conversations.history"),
              ok(R"(,"messages":[{"ts":"1712000000.000100","text":"parent"}])"));
    const auto parent = run(client().messageText(QStringLiteral("C1"), QStringLiteral("1712000000.000100"),
                                                 QStringLiteral("1712000000.000100")));
    EXPECT_EQ(*parent, QStringLiteral("parent"));
    EXPECT_EQ(server.requests().back().path, path("conversations.history"));
    EXPECT_EQ(server.requests().back().query.queryItemValue("latest"), "1712000000.000100");
}

TEST_F(SlackClientTest, ThreadParentsNeedRepliesNewerThanTheTime) {
    const auto parentOf = [](const char* json, const char* user, double since) {
        return SlackClient::SlackThreadParent::fromMessage(*JSONValue::parse(json), QString::fromLatin1(user), since);
    };
    const char* mentioned = R"({"ts":"10.0","reply_count":1,"latest_reply":"20.5","text":"hi <@U1>"})";
    EXPECT_EQ(parentOf(mentioned, "U1", 20), (SlackClient::SlackThreadParent{"10.0", true}));
    EXPECT_EQ(parentOf(mentioned, "U1", 20.5), std::nullopt);
    EXPECT_EQ(parentOf(mentioned, "U2", 0), (SlackClient::SlackThreadParent{"10.0", false}));
    EXPECT_EQ(parentOf(R"({"ts":"10.0","reply_count":1,"latest_reply":"30","reply_users":["U3"]})", "U3", 0),
              (SlackClient::SlackThreadParent{"10.0", true}));
    EXPECT_EQ(parentOf(R"({"ts":"10.0","reply_count":0,"latest_reply":"30"})", "U3", 0), std::nullopt);
    EXPECT_EQ(parentOf(R"({"ts":"10.0","reply_count":1,"latest_reply":"nan"})", "U3", 0), std::nullopt);
    EXPECT_EQ(parentOf(R"({"ts":"10.0","reply_count":1,"latest_reply":"1e9"})", "U3", 0), std::nullopt);
}

TEST_F(SlackClientTest, SearchClampsTheCountAndReadsThreadsFromThePermalink) {
    server.on("GET", path("search.messages"), ok(R"(,"messages":{"matches":[
        {"channel":{"id":"C1","name":"general"},"ts":"2.0","user":"U1","username":"ana","team":"T1","text":"x",
         "permalink":"https://acme.slack.com/archives/C1/p2?thread_ts=1.0&cid=C1"},
        {"channel":{"id":"C1","name":"general"},"ts":"1.0",
         "permalink":"https://acme.slack.com/archives/C1/p1?thread_ts=1.0"},
        {"channel":{"id":"D1","name":"U9","is_im":true},"ts":"3.0"},
        {"channel":{"id":"G1","is_mpim":true},"ts":"4.0"},
        {"channel":{"name":"nameless"},"ts":"5.0"},
        {"channel":{"id":"C2"}}]})"));
    const auto matches = run(client().search(QStringLiteral("from:ana"), 0));
    ASSERT_TRUE(matches.has_value());
    ASSERT_EQ(matches->size(), 4u);
    EXPECT_EQ((*matches)[0].thread, QStringLiteral("1.0"));
    EXPECT_EQ((*matches)[0].channelName, QStringLiteral("#general"));
    EXPECT_EQ((*matches)[0].username, QStringLiteral("ana"));
    EXPECT_EQ((*matches)[1].thread, std::nullopt);
    EXPECT_TRUE((*matches)[2].isDirect);
    EXPECT_EQ((*matches)[2].channelName, std::nullopt);
    EXPECT_TRUE((*matches)[3].isDirect);
    EXPECT_EQ((*matches)[3].text, "");
    EXPECT_EQ(server.requests().back().query.queryItemValue("count"), "1");
    EXPECT_EQ(server.requests().back().query.queryItemValue("highlight"), "false");
    (void)run(client().search(QStringLiteral("x"), 500));
    EXPECT_EQ(server.requests().back().query.queryItemValue("count"), "100");

    server.on("GET", path("search.messages"), ok(R"(,"messages":{})"));
    EXPECT_TRUE(run(client().search(QStringLiteral("x"), 5))->empty());
}

} // namespace
} // namespace brx

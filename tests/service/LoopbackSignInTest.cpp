#include "service/LoopbackSignIn.h"

#include "foundation/HttpClient.h"
#include "foundation/Url.h"
#include "platform/AtomicFile.h"
#include "tests/support/Async.h"
#include "tests/support/ConnectionFlood.h"
#include "tests/support/FakeBrowser.h"
#include "tests/support/FakeClock.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brx {
namespace {

const QString kConnectedLine = QStringLiteral("You can return to Brenvix now.");

// A sign-in on a fake clock, with a fake browser that opens nothing and
// visits the listener's addresses one after the other.
class LoopbackSignInTest : public ::testing::Test {
  public:
    // The path is joined to the redirect address as plain text, so it has to be empty or begin
    // with a slash. Without the slash its characters would run into the port.
    static QUrl back(const LoopbackSignIn& s, const QString& path, const QList<QPair<QString, QString>>& items) {
        QUrl url(s.redirectURI() + path);
        return withQuery(url, items);
    }
    // A failed start is only recorded here, because ASSERT macros need a function returning void.
    // The test goes on with the sign-in it was given.
    std::unique_ptr<LoopbackSignIn> started(const QString& service = QStringLiteral("Google"),
                                            const QString& message = kConnectedLine) {
        auto s = std::make_unique<LoopbackSignIn>(service, message, clock);
        EXPECT_TRUE(s->start().has_value());
        return s;
    }
    void browse(std::vector<QUrl> urls) { browser.browse(std::move(urls)); }
    // QUrl::port() gives -1 when the address names no port, and the cast would turn that into
    // 65535, so this is for started sign-ins.
    static quint16 portOf(const LoopbackSignIn& s) { return quint16(QUrl(s.redirectURI()).port()); }
    // Connects to the sign-in's listener and waits until it has taken the
    // connection (its read deadline is set then).
    std::unique_ptr<QTcpSocket> connectTo(const LoopbackSignIn& s) {
        auto client = std::make_unique<QTcpSocket>();
        // Counted before connecting, so that the rise seen below can come from this connection's
        // own read deadline.
        const int waits = clock.pendingWaits();
        client->connectToHost(QHostAddress::LocalHost, portOf(s));
        // The system can complete a TCP connection before the listener accepts it, so a connected
        // client proves nothing yet. Only the additional wait on the clock shows that a later
        // advance() will count against this connection.
        EXPECT_TRUE(test::spinUntil([&] { return clock.pendingWaits() > waits; }));
        return client;
    }
    // What the listener answered `request` before it closed the connection.
    std::pair<QByteArray, bool> ask(const LoopbackSignIn& s, const QByteArray& request) {
        std::unique_ptr<QTcpSocket> client = connectTo(s);
        client->write(request);
        QByteArray answer;
        // Reading on each round collects an answer that arrives in pieces. If the connection stays
        // open until spinUntil gives up, closed is false and the caller still gets the bytes read
        // so far.
        const bool closed = test::spinUntil([&] {
            answer += client->readAll();
            return client->state() == QAbstractSocket::UnconnectedState;
        });
        return {answer + client->readAll(), closed};
    }

    // Declared before the browser, which is constructed with it, and therefore destroyed after it.
    test::FakeClock clock;
    test::FakeBrowser browser{clock};
    // These three references are shorthand for the browser's own members and have to stay below
    // it, since members are initialised in order of declaration.
    std::function<void(const QUrl&)>& onOpen = browser.onOpen;
    std::vector<QUrl>& opened = browser.opened;
    std::vector<test::FakeBrowser::Visit>& visits = browser.visits;
};

// Five visits reach one listener. The first four lack a state, carry a wrong one, carry the right
// one in lower case, or bring neither code nor error; each gets a 404 and the wait goes on. The
// fifth matches on state and ends the wait although its path is not the root.
TEST_F(LoopbackSignInTest, OnlyThisSignInsRedirectEndsTheWaitAndTheListenerCloses) {
    auto signIn = started();
    const QString state = signIn->state();
    EXPECT_EQ(state.size(), 36);
    // An upper-case state is what gives the toLower() visit below a different text, which shows
    // that the comparison respects case.
    EXPECT_EQ(state, state.toUpper());
    EXPECT_TRUE(signIn->redirectURI().startsWith(u"http://127.0.0.1:"));
    onOpen = [&](const QUrl&) {
        browse({back(*signIn, QStringLiteral("/favicon.ico"), {}),
                back(*signIn, QString(), {{QStringLiteral("code"), QStringLiteral("c")},
                                          {QStringLiteral("state"), QStringLiteral("forged")}}),
                back(*signIn, QString(), {{QStringLiteral("code"), QStringLiteral("c")},
                                          {QStringLiteral("state"), state.toLower()}}),
                back(*signIn, QString(), {{QStringLiteral("state"), state}}),
                back(*signIn, QStringLiteral("/any/path"),
                     {{QStringLiteral("code"), QStringLiteral("4/code+1")},
                      {QStringLiteral("error"), QStringLiteral("access_denied")},
                      {QStringLiteral("state"), state}})});
    };

    const std::expected<QString, APIError> code =
        test::finish(signIn->waitForCode(QUrl(QStringLiteral("https://accounts.example/auth"))));

    ASSERT_TRUE(code.has_value());
    // The slash and the plus sign have to survive the query, where a bare plus is often read as a
    // space.
    EXPECT_EQ(*code, u"4/code+1"); // the code wins over an error
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://accounts.example/auth")));
    // The wait and the browser's record of the last page end separately, so the visits are read
    // only once the browser has settled. The size is asserted next, before visits[4] is indexed.
    ASSERT_TRUE(browser.settle());
    ASSERT_EQ(visits.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(visits[i].status, 404) << i;
        EXPECT_EQ(visits[i].contentType, "application/json") << i;
        EXPECT_TRUE(visits[i].body.isEmpty()) << i;
    }
    EXPECT_EQ(visits[4].status, 200);
    EXPECT_EQ(visits[4].contentType, "text/html; charset=utf-8");
    // An apostrophe may stand in HTML text escaped or plain, so both forms pass.
    EXPECT_TRUE(visits[4].body.contains(QStringLiteral("<h1>You&#x27;re connected</h1>")) ||
                visits[4].body.contains(QStringLiteral("<h1>You're connected</h1>")));
    EXPECT_TRUE(visits[4].body.contains(kConnectedLine));

    // One request answered: nobody is listening any more.
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, QUrl(signIn->redirectURI()).port());
    // This limit is in real milliseconds, not on the fake clock. The sign-in object is still alive
    // here, so it is the answered redirect that closed the port and not the destructor.
    EXPECT_FALSE(late.waitForConnected(1000));
}

TEST_F(LoopbackSignInTest, ARefusalAnErrorOrTheTimeLimitEndsTheWait) {
    struct Case {
        const char* what;
        std::optional<QString> error; // none: nobody comes back
        APIError::Kind kind;
        QString text;
    };
    // A refusal and the time limit carry only the service's name as text, and the kind says the
    // rest. Another error carries a whole sentence with the code it came with.
    const std::vector<Case> cases = {
        {"refused", QStringLiteral("access_denied"), APIError::Kind::signInDeclined, QStringLiteral("Acme")},
        {"other error", QStringLiteral("server_error"), APIError::Kind::badResponse,
         QStringLiteral("Acme sign-in failed: server_error")},
        {"time limit", std::nullopt, APIError::Kind::timedOut, QStringLiteral("Acme")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture outlives each round, so the visits of the case before would spoil the count
        // below. onOpen is replaced for a similar reason: it refers to the sign-in and the case of
        // its own round.
        visits.clear();
        auto signIn = started(QStringLiteral("Acme"));
        onOpen = [&](const QUrl&) {
            if (c.error)
                browse({back(*signIn, QString(),
                             {{QStringLiteral("error"), *c.error}, {QStringLiteral("state"), signIn->state()}})});
        };

        // A QCoro task begins to run when it is called, so the wait is already under way before
        // the clock moves.
        QCoro::Task<std::expected<QString, APIError>> waiting = signIn->waitForCode(QUrl(QStringLiteral("https://a.example/")));
        if (!c.error) {
            // One second short of the limit the task is still pending; the next single second ends
            // it. This fixes the limit at exactly kWaitSeconds.
            clock.advance(LoopbackSignIn::kWaitSeconds - 1);
            EXPECT_FALSE(waiting.isReady());
            clock.advance(1);
        }
        const std::expected<QString, APIError> code = test::finish(std::move(waiting));

        ASSERT_FALSE(code.has_value());
        EXPECT_EQ(code.error().kind, c.kind);
        EXPECT_EQ(code.error().text, c.text);
        ASSERT_TRUE(browser.settle());
        ASSERT_EQ(visits.size(), c.error ? 1u : 0u);
        if (c.error) {
            // A refusal with the right state belongs to this sign-in, so the user sees a proper
            // page with status 200, unlike the 404 for foreign requests.
            EXPECT_EQ(visits[0].status, 200);
            EXPECT_TRUE(visits[0].body.contains(QStringLiteral("Sign-in didn&#x27;t finish")) ||
                        visits[0].body.contains(QStringLiteral("Sign-in didn't finish")));
            EXPECT_TRUE(visits[0].body.contains(QStringLiteral("Nothing was connected.")));
        }
    }
}

TEST_F(LoopbackSignInTest, TwoSignInsAtOnceKeepToTheirOwnRedirects) {
    auto first = started();
    // Another service name is needed here: a second sign-in to the same party would abandon the
    // first.
    auto second = started(QStringLiteral("Acme"));
    ASSERT_NE(first->redirectURI(), second->redirectURI());
    ASSERT_NE(first->state(), second->state());
    // The first visit brings the second sign-in's valid state to the first one's address. It has
    // to get a 404 and leave the wait open for "one".
    onOpen = [&](const QUrl&) {
        browse({back(*first, QString(), {{QStringLiteral("code"), QStringLiteral("two")},
                                         {QStringLiteral("state"), second->state()}}),
                back(*first, QString(), {{QStringLiteral("code"), QStringLiteral("one")},
                                         {QStringLiteral("state"), first->state()}})});
    };
    const std::expected<QString, APIError> code = test::finish(first->waitForCode(QUrl(QStringLiteral("https://a.example/"))));
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, u"one");
    ASSERT_TRUE(browser.settle());
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(visits[0].status, 404);
}

// A page elsewhere that made its host name point to 127.0.0.1 sends its own
// name as Host: with the right state it still ends nothing.
TEST_F(LoopbackSignInTest, OnlyRequestsToItsOwnHostAreReadAndIdleConnectionsClose) {
    auto signIn = started();
    bool ended = false;
    QObject::connect(signIn.get(), &LoopbackSignIn::finished, [&] { ended = true; });
    const QByteArray port = QByteArray::number(portOf(*signIn));
    // Code and state are both right, so the Host header alone decides the outcome. The text stops
    // after the request line, and without the closing blank line it also serves as the half
    // request further down.
    const QByteArray redirect = "GET /?code=c&state=" + signIn->state().toLatin1() + " HTTP/1.1\r\n";
    struct Row {
        QByteArray host; // empty: no Host header
        QByteArray status;
    };
    // The second row needs a port that differs from the listener's, so it takes 1, or 2 should the
    // listener be on 1. The third has an accepted name but no port, which is refused as well.
    const Row rows[] = {
        {"attacker.example:" + port, "HTTP/1.1 403 "},
        {"127.0.0.1:" + QByteArray::number(portOf(*signIn) == 1 ? 2 : 1), "HTTP/1.1 403 "},
        {"localhost", "HTTP/1.1 403 "},
        {{}, "HTTP/1.1 400 "},
    };
    // All rows go to the same listener, so each refusal also has to leave it open for the next
    // one.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.host.data());
        const QByteArray head = row.host.isEmpty() ? QByteArray() : "Host: " + row.host + "\r\n";
        const auto [answer, closed] = ask(*signIn, redirect + head + "\r\n");
        EXPECT_TRUE(closed);
        EXPECT_TRUE(answer.startsWith(row.status)) << answer.toStdString();
        EXPECT_FALSE(ended);
    }

    // A client that sends nothing, or half a request, is closed at the read
    // deadline without an answer.
    std::unique_ptr<QTcpSocket> idle = connectTo(*signIn);
    std::unique_ptr<QTcpSocket> slow = connectTo(*signIn);
    slow->write(redirect);
    slow->flush();
    QCoreApplication::processEvents();
    // Both clients connected without the clock moving in between, so they share one deadline. At
    // nine seconds the idle one is still connected, at ten both are closed; the bytes the slow one
    // sent earn it no extra time.
    clock.advance(9);
    QCoreApplication::processEvents();
    EXPECT_EQ(idle->state(), QAbstractSocket::ConnectedState);
    clock.advance(1);
    for (QTcpSocket* client : {idle.get(), slow.get()}) {
        EXPECT_TRUE(test::spinUntil([&] { return client->state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_TRUE(client->readAll().isEmpty());
    }
    EXPECT_FALSE(ended);

    // The host name is matched without regard to case, and with the right port it passes. This 200
    // also shows that the earlier refusals and time-outs used nothing up.
    const auto [answer, closed] = ask(*signIn, redirect + "Host: LocalHost:" + port + "\r\n\r\n");
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 ")) << answer.toStdString();
    EXPECT_TRUE(ended);
}

TEST_F(LoopbackSignInTest, ANewerSignInToTheSamePartyAbandonsTheWaitingOne) {
    auto first = started();
    auto other = started(QStringLiteral("Acme"));
    QCoro::Task<std::expected<QString, APIError>> waiting =
        first->waitForCode(QUrl(QStringLiteral("https://a.example/")));
    // An open connection that has sent nothing, to see that being replaced closes it without
    // waiting for its read deadline.
    std::unique_ptr<QTcpSocket> idle = connectTo(*first);

    // Starting again with the same service name is enough to end the first wait; the clock is not
    // advanced.
    auto second = started();
    const std::expected<QString, APIError> code = test::finish(std::move(waiting));
    ASSERT_FALSE(code.has_value());
    EXPECT_EQ(code.error().kind, APIError::Kind::badResponse);
    EXPECT_EQ(code.error().text, u"Google sign-in was started again");
    // Its listener and its connections are closed at once, the other party's
    // sign-in goes on.
    EXPECT_TRUE(test::spinUntil([&] { return idle->state() == QAbstractSocket::UnconnectedState; }));
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, portOf(*first));
    EXPECT_FALSE(late.waitForConnected(1000));
    // This request has no state, so a 404 is the right answer. It proves that the other listener
    // still serves without ending that sign-in.
    const auto [answer, closed] =
        ask(*other, "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(portOf(*other)) + "\r\n\r\n");
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 404 ")) << answer.toStdString();

    // The caller gives the newer one up too (the user closed its page).
    std::unique_ptr<QTcpSocket> waitingClient = connectTo(*second);
    // waitForCode was never called on this one, and abandon() still has to close its connections.
    second->abandon();
    EXPECT_TRUE(test::spinUntil([&] { return waitingClient->state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(LoopbackSignInTest, IdleConnectionsPastTheOpenFilesLimitLeaveTheSignInAndSavesWorking) {
    if (test::ScopedOpenFilesLimit::hard() < 4096) GTEST_SKIP() << "the hard limit leaves no room for the flood";
    QTemporaryDir dir;
    auto signIn = started();
    const test::ScopedOpenFilesLimit desktop(1024);
    // 1100 connections are more than the 1024 files the process may hold open. The listener's own
    // cap on connections has to keep descriptors free, or the save below could not open its file.
    test::ConnectionFlood flood = test::ConnectionFlood::toPort(portOf(*signIn), 1100, LoopbackSignIn::kLimits.connections);
    ASSERT_TRUE(flood.made());
    QString error;
    EXPECT_TRUE(writeFileAtomically(dir.filePath(QStringLiteral("state.json")), "{}", {}, &error))
        << error.toStdString();
    // Those let in sent nothing by the read deadline; the browser comes back.
    clock.advance(LoopbackSignIn::kLimits.readSeconds);
    onOpen = [&](const QUrl&) {
        browse({back(*signIn, QString(), {{QStringLiteral("code"), QStringLiteral("c")},
                                          {QStringLiteral("state"), signIn->state()}})});
    };
    const std::expected<QString, APIError> code =
        test::finish(signIn->waitForCode(QUrl(QStringLiteral("https://a.example/"))));
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, u"c");
}

// Both arguments are treated as plain text, so markup in either has to come out as entities while
// the page's own tags stay intact.
TEST(LoopbackSignInPage, EscapesTheTitleAndTheText) {
    const QString page =
        LoopbackSignIn::page(QStringLiteral("<b>Evil</b>"), QStringLiteral("Server \"x\" & <script>alert(1)</script>"));
    EXPECT_FALSE(page.contains(u"<script>"));
    EXPECT_FALSE(page.contains(u"<b>"));
    EXPECT_TRUE(page.contains(u"&lt;b&gt;Evil&lt;/b&gt;"));
    EXPECT_TRUE(page.contains(u"&amp; &lt;script&gt;"));
    EXPECT_TRUE(page.contains(u"<html lang=\"en\">"));
    EXPECT_TRUE(page.contains(u"<title>Brenvix</title>"));
}

TEST(LoopbackSignInPkce, PairsAndRandomTextsHaveTheirShape) {
    // RFC 7636, Appendix B.
    EXPECT_EQ(LoopbackSignIn::pkceChallenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
              u"E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    const QString unreserved =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");
    // The values are random, so a stray character might show up only now and then; twenty rounds
    // make it likelier to be caught.
    for (int i = 0; i < 20; ++i) {
        const Pkce pair = LoopbackSignIn::pkce();
        EXPECT_EQ(pair.verifier.size(), 64);
        // A SHA-256 digest has 32 bytes, or 256 bits. At six bits a character, base64url without
        // padding needs 43 characters.
        EXPECT_EQ(pair.challenge.size(), 43);
        EXPECT_EQ(LoopbackSignIn::pkceChallenge(pair.verifier), pair.challenge);
        for (QChar ch : pair.verifier)
            EXPECT_TRUE(unreserved.contains(ch)) << int(ch.unicode());
    }
    EXPECT_TRUE(LoopbackSignIn::randomString(0).isEmpty());
    EXPECT_NE(LoopbackSignIn::randomString(32), LoopbackSignIn::randomString(32));
}

} // namespace
} // namespace brx

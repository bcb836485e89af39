// Signing in to a remote MCP server in the browser, against a fake MCP
// server whose authorization server lives on the same fake: what each
// request carries, what is stored, and where each failure stops.

#include "connectors/MCPAuth.h"
#include "connectors/MCPDiscovery.h"
#include "service/LoopbackSignIn.h"
#include "tests/connectors/FakeMCPServer.h"
#include "tests/support/Async.h"
#include "tests/support/FakeBrowser.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSecretStore.h"

#include <QJsonArray>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace brx::mcpsignin_test {

using test::FakeBrowser;
using test::FakeMCPWithSignIn;
using test::SignInSetup;
using Reply = test::FakeHttpServer::Reply;

namespace {

// Runs MCPAuth's browser sign-in from start to end with a fake server, browser, clock and secret
// store around it. Each test builds a World, arranges what the server answers or what the browser
// does when a page opens, calls signIn, and then reads three records: the requests the server got,
// the pages opened, and the credentials held by MCPAuth and by the store. Arranging has to come
// before signIn, which blocks until the flow has ended. The item name below is the key the
// credentials are stored under, which lets a test decode the stored bytes itself.
const QString kItem = QStringLiteral("connector.custom.s1");

// Members are built in the order they are declared, so `clock` has to stay above `http` and
// `browser`, which are constructed from it. `auth` comes last and is therefore let go first,
// before the client and clock it was given.
struct World {
    test::LoopbackSignInAllowed loopback;
    test::FakeSecretStore store;
    test::FakeClock clock;
    HttpClient http{clock};
    FakeMCPWithSignIn server;
    FakeBrowser browser{clock};
    std::shared_ptr<MCPAuth> auth;

    // `auth` is made in the body and not in the initializer list, because the fake store has to be
    // installed first.
    explicit World(const SignInSetup& setup = {}) : server(setup) {
        store.install();
        auth = std::make_shared<MCPAuth>(server.http.url(QStringLiteral("/mcp")).toString(), QStringLiteral("Wiki"),
                                         kItem, http, clock);
    }
    // The browser comes back to the page with `code`.
    void comeBackWithCode(const QString& code) {
        // The redirect can be built only once the page is open, as it is derived from that page's
        // address. The hook keeps `this`, so a World must stay where it was built.
        browser.onOpen = [this, code](const QUrl& page) { browser.browse({FakeBrowser::redirectWithCode(page, code)}); };
    }
    std::expected<void, RequestError> signIn() { return test::finish(auth->signIn(QStringLiteral("All set."))); }
};

// Keeps the items as a list of pairs in the order of the address, since the order of the
// parameters is part of what is checked.
QList<QPair<QString, QString>> queryOf(const QUrl& url) { return QUrlQuery(url).queryItems(QUrl::FullyDecoded); }

} // namespace

// The whole round trip: a new client registered for the loopback address,
// the authorization page with the endpoint's own item first, the code
// exchanged with the verifier whose challenge went to the page, and the
// credentials stored in one write.
TEST(MCPSignIn, SignsInThroughTheBrowser) {
    struct Case {
        const char* what;
        std::optional<QByteArray> clientSecret;
        QStringList scopes;
    };
    // The optional parts are both absent in one case and both present in the other. The secret
    // holds a plus sign on purpose: unescaped in a form body it could be read as a space.
    for (const Case& c : {Case{"a public client, no scopes", std::nullopt, {}},
                          Case{"a client with a secret and scopes", QByteArray("s+cret"), {"read", "write"}}}) {
        SCOPED_TRACE(c.what);
        SignInSetup setup;
        setup.clientSecret = c.clientSecret;
        setup.scopes = c.scopes;
        World w(setup);
        w.comeBackWithCode(QStringLiteral("code+1/x"));
        // Taken before the sign-in, because the expiry is reckoned from the clock while the
        // sign-in runs.
        const double before = w.clock.now().seconds;
        const auto signedIn = w.signIn();
        ASSERT_TRUE(signedIn) << describe(signedIn.error()).toStdString();

        const auto registrations = w.server.requestsTo(QStringLiteral("/register"));
        ASSERT_EQ(registrations.size(), 1u);
        const QJsonObject registration = registrations[0].json();
        EXPECT_EQ(registration.value("client_name").toString(), u"Brenvix");
        // The client registers as one without a secret in both cases, also when the server then
        // hands it one.
        EXPECT_EQ(registration.value("token_endpoint_auth_method").toString(), u"none");
        EXPECT_EQ(registration.value("grant_types").toArray(), (QJsonArray{"authorization_code", "refresh_token"}));
        const QString redirect = registration.value("redirect_uris").toArray().at(0).toString();
        // Not even a closing slash is allowed: QUrl gives "/" as the path of an address that ends
        // in one, and this would fail.
        EXPECT_TRUE(QUrl(redirect).path().isEmpty()) << redirect.toStdString();

        ASSERT_EQ(w.browser.opened.size(), 1u);
        const QUrl page = w.browser.opened[0];
        EXPECT_EQ(page.path(), u"/authorize");
        QStringList names;
        for (const auto& [name, value] : queryOf(page))
            names << name;
        // Lists are compared by position, so a missing, extra, repeated or misplaced parameter
        // fails. `scope` comes last, and only when the server names scopes.
        QStringList expected{"team", "response_type", "client_id", "redirect_uri", "code_challenge",
                             "code_challenge_method", "state", "resource"};
        if (!c.scopes.isEmpty())
            expected << "scope";
        EXPECT_EQ(names, expected);
        EXPECT_EQ(FakeBrowser::param(page, "redirect_uri"), redirect);
        EXPECT_EQ(FakeBrowser::param(page, "client_id"), u"client-1");
        EXPECT_EQ(FakeBrowser::param(page, "resource"), w.server.http.url(QStringLiteral("/mcp")).toString());
        if (!c.scopes.isEmpty()) {
            EXPECT_EQ(FakeBrowser::param(page, "scope"), u"read write");
        }

        const auto exchanges = w.server.requestsTo(QStringLiteral("/token"));
        ASSERT_EQ(exchanges.size(), 1u);
        const QByteArray body = exchanges[0].body;
        // Looks at the raw bytes: "code+1/x" has to travel as "code%2B1%2Fx". QUrlQuery leaves a
        // bare plus as it is, so the parsed form would not show a missing escape.
        EXPECT_TRUE(body.contains("code=code%2B1%2Fx")) << body.toStdString();
        EXPECT_EQ(body.contains("client_secret=s%2Bcret"), c.clientSecret.has_value()) << body.toStdString();
        const QUrlQuery form(QString::fromLatin1(body));
        EXPECT_EQ(form.queryItemValue("redirect_uri", QUrl::FullyDecoded), redirect);
        EXPECT_EQ(form.queryItemValue("grant_type"), u"authorization_code");
        // Works the challenge out again from the verifier in the exchange, so a verifier made anew
        // for this request would not match the page.
        EXPECT_EQ(LoopbackSignIn::pkceChallenge(form.queryItemValue("code_verifier", QUrl::FullyDecoded)),
                  FakeBrowser::param(page, "code_challenge"));

        ASSERT_TRUE(w.auth->credentials());
        const MCPAuth::Credentials& stored = *w.auth->credentials();
        EXPECT_EQ(stored.clientID, u"client-1");
        EXPECT_EQ(stored.clientSecret, c.clientSecret ? std::optional(QString::fromUtf8(*c.clientSecret)) : std::nullopt);
        EXPECT_EQ(stored.accessToken, u"access-1");
        EXPECT_EQ(stored.refreshToken, u"refresh-1");
        ASSERT_TRUE(stored.expiry);
        EXPECT_NEAR(stored.expiry->seconds - before, 3600, 1);
        // The copy in memory and the one in the store have to agree in every field.
        EXPECT_EQ(MCPAuth::decode(w.store.items().at(kItem)), stored);
        EXPECT_EQ(w.store.writeCount(), 1);
    }
}

// Each way a sign-in fails: the failure named, nothing stored, earlier
// credentials left in force, and the steps after the failure never taken.
TEST(MCPSignIn, FailuresSaveNothing) {
    // These values differ from the "client-1", "access-1" and "refresh-1" a successful sign-in
    // stores, so an overwrite shows in the comparisons below.
    const MCPAuth::Credentials earlier{"old", std::nullopt, "https://auth.example/token", "r", "old-access",
                                       std::nullopt, std::nullopt};
    // `arrange` runs once the earlier credentials are saved. An empty `failure` means the wording
    // is not compared, and `browserOpened` says whether the flow got as far as the page.
    struct Case {
        const char* what;
        std::function<void(World&)> arrange;
        QString failure;
        bool browserOpened;
    };
    const Case cases[] = {
        {"no registration endpoint", [](World& w) {
             SignInSetup closed;
             closed.registration = false;
             // The World was built with the default setup, so the running server is given the new
             // one in its place.
             w.server.serve(closed);
         },
         QStringLiteral("Unexpected response: Wiki doesn't let apps register to sign in"), false},
        {"a registration without a client id",
         [](World& w) { w.server.http.on("POST", QStringLiteral("/register"), Reply::json(201, R"({"id":"x"})")); },
         QStringLiteral("Unexpected response: Wiki didn't register Brenvix"), false},
        {"the registration's connection drops after the request",
         [](World& w) { w.server.http.on("POST", QStringLiteral("/register"), Reply::close()); }, QString(), false},
        {"the code exchange's connection drops after the request",
         [](World& w) {
             // Without a code coming back the flow would never reach the token request whose
             // connection is dropped.
             w.comeBackWithCode(QStringLiteral("c"));
             w.server.http.on("POST", QStringLiteral("/token"), Reply::close());
         },
         QString(), true},
        {"the user refuses",
         [](World& w) {
             // The page's own state is sent back, so the answer differs from a normal return by
             // carrying an error where the code would be.
             w.browser.onOpen = [&w](const QUrl& page) {
                 w.browser.browse({FakeBrowser::redirect(
                     page, {{"error", "access_denied"}, {"state", FakeBrowser::param(page, "state")}})});
             };
         },
         QString(), true},
        {"nobody comes back",
         [](World& w) { w.browser.onOpen = [&w](const QUrl&) { w.clock.advance(LoopbackSignIn::kWaitSeconds); }; },
         QString(), true},
        {"the code is refused",
         [](World& w) {
             w.comeBackWithCode(QStringLiteral("c"));
             w.server.http.on("POST", QStringLiteral("/token"), Reply::json(400, R"({"error":"invalid_grant"})"));
         },
         QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.auth->save(earlier);
        c.arrange(w);
        const auto signedIn = w.signIn();
        ASSERT_FALSE(signedIn);
        if (!c.failure.isEmpty()) {
            EXPECT_EQ(describe(signedIn.error()), c.failure);
        }
        EXPECT_EQ(w.browser.opened.size(), c.browserOpened ? 1u : 0u);
        EXPECT_EQ(w.auth->credentials(), earlier);
        EXPECT_EQ(MCPAuth::decode(w.store.items().at(kItem)), earlier);
        if (!c.browserOpened) {
            // No page means no code, and so nothing that could be exchanged.
            EXPECT_TRUE(w.server.requestsTo(QStringLiteral("/token")).empty());
        }
        // Nothing is sent twice: a dropped request is given up, not repeated.
        EXPECT_LE(w.server.requestsTo(QStringLiteral("/register")).size(), 1u);
        // At most one and not exactly one, as some cases stop before this request is made.
        EXPECT_LE(w.server.requestsTo(QStringLiteral("/token")).size(), 1u);
    }
}

} // namespace brx::mcpsignin_test

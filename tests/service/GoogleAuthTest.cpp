/*
 * Runs GoogleAuth through sign-ins, renewals, revocations and token moves against a local HTTP
 * server that plays Google, with a clock stepped by hand and a fake keychain. A test scripts the
 * server's answers with server.on and, where a browser matters, sets onOpen, which receives the
 * consent page's URL and answers by visiting the loopback redirect. test::finish then runs the
 * coroutine to its result, and the test compares the held tokens, the keychain items and the
 * number of requests. Expiries and timeouts are reached with clock.advance, so their limits can be
 * checked to the second.
 */
#include "service/GoogleAuth.h"

#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "service/LoopbackSignIn.h"
#include "tests/support/Async.h"
#include "tests/support/FakeBrowser.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/HeldSecretStore.h"
#include "tests/support/LogCapture.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;

using test::kGoogleTokenPath;
using test::kGoogleRevokePath;
// Shown after a sign-in that keeps its tokens. The tests compare it in HTML-escaped form, because
// it is looked for inside a page body.
const QString kReadingPage = QStringLiteral(
    "Brenvix is reading your inbox now. You can close this tab; Brenvix lives in your system tray.");
// Shown after an identity-only sign-in, which connects no inbox.
const QString kReturnPage = QStringLiteral("You can return to Brenvix now.");

// Decodes fully, so "%2F" compares as "/". QUrlQuery leaves a plus sign as it is instead of
// reading a space, and a missing key gives an empty string.
QString param(const QUrlQuery& q, const char* key) {
    return q.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

// An authorisation wired to a fake Google, a fake clock and a fake keychain.
class GoogleAuthTest : public ::testing::Test {
  public:
    GoogleAuthTest() : http(clock) {
        // Puts Google's endpoints under the fake server's base URL; the sign-in page, for
        // instance, gets the path /google/oauth2/auth.
        services = GoogleAuth::Services::of(Endpoints::under(server.baseUrl()));
        // The services hold plain pointers to the fixture's members, and they are filled before
        // the GoogleAuth is made from them.
        services.http = &http;
        services.clock = &clock;
        services.keychain = &keychain;
        auth = std::make_shared<GoogleAuth>(services);
        // Both values must be set: a sign-in lacking either one ends with missingKey before a page
        // is opened.
        auth->clientID = QStringLiteral("client-1.apps");
        auth->clientSecret = QStringLiteral("client-secret");
    }

    // Tests call browser.settle() before they read visits, so that the visits started here have
    // ended.
    void browse(std::vector<QUrl> urls) { browser.browse(std::move(urls)); }
    static QUrl redirect(const QUrl& page, const QList<QPair<QString, QString>>& items) {
        return test::FakeBrowser::redirect(page, items);
    }
    // The state GoogleAuth put into the page. A redirect has to carry it back unchanged, or the
    // listener answers 404 and goes on waiting.
    static QString stateOf(const QUrl& page) { return param(QUrlQuery(page), "state"); }

    // The order matters. http is constructed from clock, so clock comes first, and destruction
    // runs backwards, so auth goes before the keychain, the client and the clock it works with.
    FakeHttpServer server;
    test::FakeClock clock;
    HttpClient http;
    test::FakeSecretStore keychain;
    GoogleAuth::Services services;
    std::shared_ptr<GoogleAuth> auth;
    test::FakeBrowser browser{clock};
    // References into browser, which must therefore be declared above them. They let a test write
    // onOpen, opened and visits directly.
    std::function<void(const QUrl&)>& onOpen = browser.onOpen;
    std::vector<QUrl>& opened = browser.opened;
    std::vector<test::FakeBrowser::Visit>& visits = browser.visits;
};

// Follows one sign-in from end to end: the page is opened, the browser brings a code back, the
// code is traded for tokens, and these end up both in memory and in the keychain.
TEST_F(GoogleAuthTest, BrowserSignInWithPkceKeepsTheTokens) {
    // Gives the keychain item its name before the sign-in, since tokens held without a name are
    // not written. The returned task can be dropped because a QCoro task starts running when it is
    // called.
    auth->rekey(QStringLiteral("google_tokens:ann@x.com"));
    // Set inside the server's handler and checked after the sign-in, so it also stays false when
    // the token request never arrives.
    bool verifierMatches = false;
    server.on("POST", kGoogleTokenPath, [&](const FakeHttpServer::Request& r) {
        const QUrlQuery form(QString::fromLatin1(r.body));
        const QUrlQuery page(opened.at(0));
        // Covers more than the verifier: the content type and the form fields count too. The
        // redirect URI has to repeat the one in the page, and the verifier, once hashed, has to
        // give the challenge the page carried. The code "4/code+1" must come through with its
        // slash and plus intact.
        verifierMatches = r.header("Content-Type") == "application/x-www-form-urlencoded" &&
                          param(form, "grant_type") == u"authorization_code" &&
                          param(form, "code") == u"4/code+1" &&
                          param(form, "client_id") == u"client-1.apps" &&
                          param(form, "client_secret") == u"client-secret" &&
                          param(form, "redirect_uri") == param(page, "redirect_uri") &&
                          LoopbackSignIn::pkceChallenge(param(form, "code_verifier")) == param(page, "code_challenge");
        // Grants fewer scopes than the page asks for, so the check on the held scopes below shows
        // that they come from this answer and not from the request.
        return FakeHttpServer::Reply::json(
            200, R"({"access_token":"ya29.a","refresh_token":"1//r","expires_in":3599,)"
                 R"("scope":"openid https://www.googleapis.com/auth/gmail.send","id_token":"id.jwt"})");
    });
    onOpen = [&](const QUrl& page) {
        browse({redirect(page, {{QStringLiteral("code"), QStringLiteral("4/code+1")},
                                {QStringLiteral("state"), stateOf(page)}})});
    };

    // The list adds scopes to the fixed ones. The last argument, false here, makes the sign-in
    // keep its tokens; true asks for identity only.
    const GoogleAuth::SignInResult result =
        test::finish(auth->signIn(QStringLiteral("ann@x.com"), {QStringLiteral("extra")}, false));

    ASSERT_TRUE(result.has_value()) << describe(result.error()).toStdString();
    // The result of a successful sign-in is the ID token, while the other tokens are read from
    // auth.
    EXPECT_EQ(*result, QStringLiteral("id.jwt"));
    ASSERT_EQ(opened.size(), 1u);
    const QUrl page = opened[0];
    const QUrlQuery q(page);
    EXPECT_EQ(page.path(), QStringLiteral("/google/oauth2/auth"));
    EXPECT_EQ(param(q, "client_id"), u"client-1.apps");
    EXPECT_EQ(param(q, "response_type"), u"code");
    EXPECT_EQ(param(q, "code_challenge_method"), u"S256");
    // An S256 challenge is a 32-byte hash in base64url without padding: 256 bits at 6 bits a
    // character need 43 characters.
    EXPECT_EQ(param(q, "code_challenge").size(), 43);
    // Sets a lower limit and leaves the exact length free.
    EXPECT_GE(param(q, "state").size(), 32);
    EXPECT_EQ(param(q, "login_hint"), u"ann@x.com");
    // The items in their order, the hint last.
    QStringList names;
    for (const auto& item : q.queryItems())
        names.append(item.first);
    EXPECT_EQ(names, QStringList({"client_id", "redirect_uri", "response_type", "scope", "include_granted_scopes",
                                  "code_challenge", "code_challenge_method", "access_type", "prompt", "state",
                                  "login_hint"}));
    EXPECT_EQ(param(q, "access_type"), u"offline");
    EXPECT_EQ(param(q, "prompt"), u"select_account consent");
    // The scopes travel as one text separated by spaces, the caller's "extra" behind the fixed
    // ones.
    EXPECT_EQ(param(q, "scope"), QStringLiteral("openid email https://www.googleapis.com/auth/gmail.readonly "
                                                "https://www.googleapis.com/auth/gmail.send "
                                                "https://www.googleapis.com/auth/calendar.events extra"));
    // The redirect goes to this machine by its numeric address. The port differs between runs, so
    // it is only required to be set, and it is used again at the end to test that the listener has
    // closed.
    const QUrl back(param(q, "redirect_uri"));
    EXPECT_EQ(back.scheme(), u"http");
    EXPECT_EQ(back.host(), u"127.0.0.1");
    EXPECT_GT(back.port(), 0);
    EXPECT_TRUE(verifierMatches);

    // Waits for the visit to end, because the sign-in can finish before the browser has read its
    // page.
    ASSERT_TRUE(browser.settle());
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].status, 200);
    EXPECT_TRUE(visits[0].body.contains(kReadingPage.toHtmlEscaped()));

    ASSERT_TRUE(auth->tokens());
    EXPECT_EQ(auth->currentAccessToken(), QStringLiteral("ya29.a"));
    EXPECT_EQ(auth->tokens()->refreshToken, QStringLiteral("1//r"));
    // The answer's 3599 seconds are added to the time of the answer. The clock has not moved
    // since, so the sum is exact.
    EXPECT_EQ(auth->tokens()->expiry, clock.now() + 3599);
    EXPECT_EQ(auth->tokens()->scopes, QStringLiteral("openid https://www.googleapis.com/auth/gmail.send"));
    EXPECT_TRUE(auth->hasScope(QStringLiteral("https://www.googleapis.com/auth/gmail.send")));
    EXPECT_FALSE(auth->hasScope(QStringLiteral("gmail.send"))); // exact, never a part
    // Reads the item back through the codec, which shows that the stored form loses nothing of the
    // tokens held in memory.
    const auto kept =
        decodeJson<GoogleAuth::Tokens>(keychain.items().at(QStringLiteral("google_tokens:ann@x.com")));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, *auth->tokens());

    // The listener took one redirect and is gone.
    QTcpSocket late;
    // Nothing should accept on the sign-in's port any more. The 1000 milliseconds are an upper
    // limit for the attempt, not a pause the test needs.
    late.connectToHost(QHostAddress::LocalHost, quint16(back.port()));
    EXPECT_FALSE(late.waitForConnected(1000));
}

// The state ties a redirect to its sign-in. One with a missing or different state must neither
// deliver a code nor cancel the wait, even when it reports an error.
TEST_F(GoogleAuthTest, RedirectsOfAnotherSignInAreRefusedAndTheWaitGoesOn) {
    // Has neither a refresh token nor an ID token. The identity-only sign-in accepts that, while
    // one that keeps its tokens fails without a refresh token.
    server.on("POST", kGoogleTokenPath,
              FakeHttpServer::Reply::json(200, R"({"access_token":"ya29.b","expires_in":3599})"));
    onOpen = [&](const QUrl& page) {
        const QString code = QStringLiteral("c");
        // Four visits: a code without state, a code with the wrong state, a refusal with the wrong
        // state, and last the redirect that fits. Had one of the first three ended the wait, the
        // fourth would not get its 200.
        browse({redirect(page, {{QStringLiteral("code"), code}}),
                redirect(page, {{QStringLiteral("code"), code},
                                {QStringLiteral("state"), QStringLiteral("forged")}}),
                redirect(page, {{QStringLiteral("error"), QStringLiteral("access_denied")},
                                {QStringLiteral("state"), QStringLiteral("forged")}}),
                redirect(page, {{QStringLiteral("code"), code}, {QStringLiteral("state"), stateOf(page)}})});
    };

    const GoogleAuth::SignInResult result = test::finish(auth->signIn(std::nullopt, {}, true));

    // Two layers: the outer value says the sign-in worked, the inner one holds the ID token if the
    // answer had one.
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value()); // no ID token in the answer
    // Without an account to suggest, the parameter is left out of the page altogether.
    EXPECT_FALSE(QUrlQuery(opened.at(0)).hasQueryItem(QStringLiteral("login_hint")));
    ASSERT_TRUE(browser.settle());
    ASSERT_EQ(visits.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(visits[i].status, 404) << i;
    EXPECT_EQ(visits[3].status, 200);
    EXPECT_TRUE(visits[3].body.contains(kReturnPage));
    // A single trade proves that the codes of the refused redirects were not sent to Google.
    EXPECT_EQ(server.count(kGoogleTokenPath), 1);
    // Identity only: the tokens and the keychain stay as they were.
    EXPECT_FALSE(auth->tokens());
    // Even an access token that came with a good answer is not stored by an identity-only sign-in.
    EXPECT_TRUE(keychain.items().empty());
}

// Each case breaks the sign-in at another point, and each must report its own kind of error, leave
// the tokens empty and send no token request.
TEST_F(GoogleAuthTest, RefusedUnfinishedAndUnconfiguredSignInsFail) {
    // One way to fail. setUp receives the fixture as an argument because the table's lambdas
    // capture nothing; pageOpened tells whether the failure comes after the browser was asked to
    // open the page.
    struct Case {
        const char* what;
        std::function<void(GoogleAuthTest&)> setUp;
        APIError::Kind kind;
        QString text;
        bool pageOpened;
    };
    const std::vector<Case> cases = {
        {"user refused",
         [](GoogleAuthTest& t) {
             // Capturing t by reference is fine here: the inner lambda outlives setUp, but it is
             // stored in the fixture itself.
             t.onOpen = [&t](const QUrl& page) {
                 t.browse({redirect(page, {{QStringLiteral("error"), QStringLiteral("access_denied")},
                                           {QStringLiteral("state"), stateOf(page)}})});
             };
         },
         APIError::Kind::signInDeclined, QStringLiteral("Google"), true},
        {"browser never came back",
         [](GoogleAuthTest& t) {
             // Lets the whole wait pass while the page is being opened and sends nothing back, so
             // the timeout comes without real waiting.
             t.onOpen = [&t](const QUrl&) { t.clock.advance(LoopbackSignIn::kWaitSeconds); };
         },
         APIError::Kind::timedOut, QStringLiteral("Google"), true},
        {"no client secret", [](GoogleAuthTest& t) { t.auth->clientSecret.clear(); },
         APIError::Kind::missingKey, QStringLiteral("Google OAuth client ID and secret"), false},
        {"no client id", [](GoogleAuthTest& t) { t.auth->clientID.clear(); }, APIError::Kind::missingKey,
         QStringLiteral("Google OAuth client ID and secret"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the case before left behind: its page, its onOpen and the credentials it may
        // have emptied. visits is not cleared, so the count after the loop covers all cases
        // together.
        opened.clear();
        onOpen = nullptr;
        auth->clientID = QStringLiteral("client-1.apps");
        auth->clientSecret = QStringLiteral("client-secret");
        c.setUp(*this);

        const GoogleAuth::SignInResult result = test::finish(auth->signIn(std::nullopt, {}, false));

        ASSERT_FALSE(result.has_value());
        // The error is a variant. get_if gives null for another kind of error, and the assertion
        // stops the test before the pointer is read.
        const auto* api = std::get_if<APIError>(&result.error());
        ASSERT_TRUE(api);
        EXPECT_EQ(api->kind, c.kind);
        EXPECT_EQ(api->text, c.text);
        EXPECT_EQ(opened.size(), c.pageOpened ? 1u : 0u);
        EXPECT_FALSE(auth->tokens());
        // Ends this case's visits before the next one replaces onOpen.
        ASSERT_TRUE(browser.settle());
    }
    // None of the cases gets as far as trading a code.
    EXPECT_EQ(server.count(kGoogleTokenPath), 0);
    // Only the refusal came back through the browser; its page says nothing
    // was connected.
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_TRUE(visits[0].body.contains(QStringLiteral("Nothing was connected.")));
    EXPECT_FALSE(visits[0].body.contains(QStringLiteral("reading your inbox")));
}

// Google leaves the refresh token out when the account had already allowed
// the client: signing in again must not wipe the one that works.
TEST_F(GoogleAuthTest, AnAnswerWithoutARefreshTokenFailsAndKeepsTheTokens) {
    auth->rekey(QStringLiteral("google_tokens:ann@x.com"));
    // Tokens of an earlier sign-in. They must survive the failed one in memory as well as in the
    // keychain.
    const GoogleAuth::Tokens working{QStringLiteral("old"), QStringLiteral("1//working"), Timestamp{5}, std::nullopt};
    auth->setTokens(working);
    // Keeps the raw bytes, so the last check would notice even a rewrite that decodes to the same
    // tokens in another form.
    const QByteArray item = keychain.items().at(QStringLiteral("google_tokens:ann@x.com"));
    // A status of 200 with a valid access token: the missing refresh token is the one reason for
    // this sign-in to fail.
    server.on("POST", kGoogleTokenPath,
              FakeHttpServer::Reply::json(200, R"({"access_token":"ya29.new","expires_in":3599})"));
    onOpen = [&](const QUrl& page) {
        browse({redirect(page, {{QStringLiteral("code"), QStringLiteral("c")},
                                {QStringLiteral("state"), stateOf(page)}})});
    };

    const GoogleAuth::SignInResult result = test::finish(auth->signIn(QStringLiteral("ann@x.com"), {}, false));

    ASSERT_FALSE(result.has_value());
    const auto* api = std::get_if<APIError>(&result.error());
    ASSERT_TRUE(api);
    // The HTTP call itself succeeded, so the failure is reported as a bad response and not as an
    // HTTP error.
    EXPECT_EQ(api->kind, APIError::Kind::badResponse);
    EXPECT_EQ(api->text, QStringLiteral("Google didn't return a refresh token"));
    EXPECT_EQ(auth->tokens(), working);
    EXPECT_EQ(keychain.items().at(QStringLiteral("google_tokens:ann@x.com")), item);
}

// Checks both sides of the limit: still waiting one second before kWaitSeconds, ended once it is
// reached. onOpen stays unset, so no redirect arrives.
TEST_F(GoogleAuthTest, SignInWaitsFiveMinutesForTheBrowser) {
    // The task is kept, not finished: it starts at once and is already waiting when the clock
    // moves.
    QCoro::Task<GoogleAuth::SignInResult> signingIn = auth->signIn(std::nullopt, {}, false);
    clock.advance(LoopbackSignIn::kWaitSeconds - 1);
    EXPECT_FALSE(signingIn.isReady());
    clock.advance(1);
    const GoogleAuth::SignInResult result = test::finish(std::move(signingIn));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(describe(result.error()), QStringLiteral("Timed out waiting for Google sign-in."));
}

// A move must never leave the account without a stored copy. The order shows in the part where
// writes fail: had the old item been removed first, it would be lost there.
TEST_F(GoogleAuthTest, RekeyWritesTheNewItemBeforeRemovingTheOld) {
    const GoogleAuth::Tokens tokens{QStringLiteral("a"), QStringLiteral("r"), Timestamp{5}, QStringLiteral("s")};
    auth->setTokens(tokens); // no name: nothing kept
    EXPECT_TRUE(keychain.items().empty());

    // The first call names the tokens held so far and thereby writes them. The second moves them,
    // and the single item left shows that the old one was removed.
    EXPECT_TRUE(test::finish(auth->rekey(QStringLiteral("google_tokens:old"))));
    EXPECT_TRUE(test::finish(auth->rekey(QStringLiteral("google_tokens:new"))));
    ASSERT_EQ(keychain.items().size(), 1u);
    EXPECT_EQ(decodeJson<GoogleAuth::Tokens>(keychain.items().at(QStringLiteral("google_tokens:new"))), tokens);
    // The stored form: seconds since 2001 and the scopes as one text.
    EXPECT_EQ(keychain.items().at(QStringLiteral("google_tokens:new")),
              R"({"accessToken":"a","refreshToken":"r","expiry":5,"scopes":"s"})");

    // To the name it has: nothing removed, the tokens written again.
    const int writes = keychain.writeCount();
    EXPECT_TRUE(test::finish(auth->rekey(QStringLiteral("google_tokens:new"))));
    // Counted against the number before the call, so the writes made earlier in the test do not
    // matter.
    EXPECT_EQ(keychain.writeCount(), writes + 1);
    EXPECT_EQ(keychain.items().size(), 1u);

    // A keychain that takes no write: the old item and its name stay.
    keychain.setWritesFail(true);
    EXPECT_FALSE(test::finish(auth->rekey(QStringLiteral("google_tokens:other"))));
    // After a failed move the name must still point to the item that exists, or later changes
    // would miss it.
    EXPECT_EQ(auth->secretKey(), QStringLiteral("google_tokens:new"));
    ASSERT_EQ(keychain.items().size(), 1u);
    EXPECT_TRUE(keychain.items().contains(QStringLiteral("google_tokens:new")));
    keychain.setWritesFail(false);

    // Clearing the tokens removes the item, but the name is kept.
    auth->setTokens(std::nullopt);
    EXPECT_TRUE(keychain.items().empty());
    EXPECT_EQ(auth->secretKey(), QStringLiteral("google_tokens:new"));
}

// Three outcomes are kept apart: the access is gone, Google refused to end it, or no answer came
// and the state is unknown.
TEST_F(GoogleAuthTest, RevokeTellsWhetherTheAccessIsGone) {
    using Revoked = GoogleAuth::Revoked;
    // Nothing to revoke: done, without asking Google.
    EXPECT_EQ(test::finish(auth->revoke()), Revoked::done);
    EXPECT_EQ(server.count(kGoogleRevokePath), 0);

    struct Case {
        int status; // 0: read whole, then the connection closed unanswered
        Revoked revoked;
    };
    // A 400 counts as done just like a 200, while server errors count as failed. With status 0 the
    // connection closes after the request was read, which gives unanswered and not failed.
    for (const Case& c : {Case{200, Revoked::done}, Case{400, Revoked::done}, Case{500, Revoked::failed},
                          Case{503, Revoked::failed}, Case{0, Revoked::unanswered}}) {
        SCOPED_TRACE(c.status);
        // Forgets the requests of the case before, so that the count below is this case's own.
        server.clearRequests();
        server.on("POST", kGoogleRevokePath,
                  c.status ? FakeHttpServer::Reply::json(c.status, "{}") : FakeHttpServer::Reply::close());
        // Set again for each case so that each starts with the same tokens, whatever the
        // revocation before did to them.
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("access"), QStringLiteral("1//refresh")});
        EXPECT_EQ(test::finish(auth->revoke()), c.revoked);
        ASSERT_EQ(server.count(kGoogleRevokePath), 1);
        // With both tokens held, the refresh token is the one sent. Its slashes are
        // percent-encoded in the form: "1//refresh" becomes "1%2F%2Frefresh".
        EXPECT_EQ(server.requests().back().body, "token=1%2F%2Frefresh");
    }

    // Without a refresh token the access token is revoked.
    auth->setTokens(GoogleAuth::Tokens{QStringLiteral("access")});
    server.on("POST", kGoogleRevokePath, FakeHttpServer::Reply::json(200, "{}"));
    EXPECT_EQ(test::finish(auth->revoke()), Revoked::done);
    EXPECT_EQ(server.requests().back().body, "token=access");

    // Google that doesn't answer in 15 seconds: it may have been revoked.
    server.on("POST", kGoogleRevokePath, FakeHttpServer::Reply::hang());
    // Earlier requests to this path are still counted, so the wait below looks for one more than
    // this.
    const int asked = server.count(kGoogleRevokePath);
    QCoro::Task<Revoked> revoking = auth->revoke();
    // The request must have reached the server before the clock moves. Otherwise the time could
    // run out on a request that was never sent, which is not the situation meant here.
    ASSERT_TRUE(test::spinUntil([&] { return server.count(kGoogleRevokePath) == asked + 1; }));
    clock.advance(GoogleAuth::kRevokeTimeoutSeconds);
    EXPECT_EQ(test::finish(std::move(revoking)), Revoked::unanswered);
}


// Tokens whose access token has `life` seconds left.
GoogleAuth::Tokens tokensFor(const test::FakeClock& clock, double life, const QString& refresh = "1//r") {
    // A negative life gives tokens already expired, 0 tokens that expire right now. The access
    // token is always "ya29.old", so a test that gets another one back knows it was renewed.
    return GoogleAuth::Tokens{QStringLiteral("ya29.old"), refresh, clock.now() + life,
                              QStringLiteral("openid email")};
}

// Gives an empty text for a success, so comparing it with an expected message also fails when the
// call unexpectedly works.
QString errorText(const GoogleAuth::AccessResult& r) { return r ? QString() : describe(r.error()); }

// Checks the limit from both sides, then which fields a renewal replaces and which it leaves.
TEST_F(GoogleAuthTest, AccessTokenIsRenewedWithAMinuteOrLessLeft) {
    auth->rekey(QStringLiteral("google_tokens:ann@x.com"));
    server.on("POST", kGoogleTokenPath, [&](const FakeHttpServer::Request& r) {
        const QUrlQuery form(QString::fromLatin1(r.body));
        EXPECT_EQ(param(form, "grant_type"), u"refresh_token");
        EXPECT_EQ(param(form, "refresh_token"), u"1//r");
        EXPECT_EQ(param(form, "client_secret"), u"client-secret");
        // No refresh token and no scope in the answer: the held ones stay.
        return FakeHttpServer::Reply::json(200, R"({"access_token":"ya29.new","expires_in":3599})");
    });

    // 61 seconds are just above the limit, so the held token is returned and Google is not asked.
    auth->store(tokensFor(clock, 61));
    EXPECT_EQ(test::finish(auth->accessToken()), QStringLiteral("ya29.old"));
    EXPECT_EQ(server.count(kGoogleTokenPath), 0);

    // Exactly 60 seconds already count as too few, so this call renews first.
    auth->store(tokensFor(clock, 60));
    EXPECT_EQ(test::finish(auth->accessToken()), QStringLiteral("ya29.new"));
    EXPECT_EQ(server.count(kGoogleTokenPath), 1);
    // A mix of both: the access token and expiry come from the answer, the refresh token and
    // scopes from what was held before.
    const GoogleAuth::Tokens renewed{QStringLiteral("ya29.new"), QStringLiteral("1//r"), clock.now() + 3599,
                                     QStringLiteral("openid email")};
    EXPECT_EQ(auth->tokens(), renewed);
    EXPECT_EQ(decodeJson<GoogleAuth::Tokens>(keychain.items().at(QStringLiteral("google_tokens:ann@x.com"))),
              renewed);

    // An answer that names a new refresh token and scopes replaces them.
    server.on("POST", kGoogleTokenPath,
              FakeHttpServer::Reply::json(200, R"({"access_token":"ya29.3","expires_in":10,)"
                                               R"("refresh_token":"1//r2","scope":"openid"})"));
    // Uses up the whole 3599 seconds of the renewed token, which forces the next renewal.
    clock.advance(3599);
    EXPECT_EQ(test::finish(auth->accessToken()), QStringLiteral("ya29.3"));
    EXPECT_EQ(auth->tokens()->refreshToken, QStringLiteral("1//r2"));
    EXPECT_EQ(auth->tokens()->scopes, QStringLiteral("openid"));
}

TEST_F(GoogleAuthTest, ManyCallersOfAnExpiredTokenShareOneRenewal) {
    server.on("POST", kGoogleTokenPath,
              FakeHttpServer::Reply::json(200, R"({"access_token":"ya29.new","expires_in":3599})"));
    // Expired five seconds ago, so each caller needs a new token.
    auth->store(tokensFor(clock, -5));

    std::vector<QCoro::Task<GoogleAuth::AccessResult>> asking;
    // All eight calls are started before the first is finished. Each one runs up to its wait at
    // once, so without sharing the server would see eight requests.
    for (int i = 0; i < 8; ++i)
        asking.push_back(auth->accessToken());
    for (auto& task : asking)
        EXPECT_EQ(test::finish(std::move(task)), QStringLiteral("ya29.new"));
    EXPECT_EQ(server.count(kGoogleTokenPath), 1);
}

TEST_F(GoogleAuthTest, ARefusedRefreshTokenIsNeverSentAgain) {
    // One refusal by Google. remembered tells whether the refresh token is given up, so that a
    // second call fails without a request.
    struct Case {
        const char* what;
        int status;
        QByteArray body;
        bool remembered;
    };
    // Only invalid_grant speaks about the token itself. The wrong client and the server error say
    // nothing against it, so the same token is tried again.
    const std::vector<Case> cases = {
        {"invalid_grant", 400, R"({"error":"invalid_grant","error_description":"Bad Request"})", true},
        {"invalid_client", 401, R"({"error":"invalid_client"})", false},
        {"server trouble", 500, "{}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        // The first case leaves "1//r" in here, and the other cases use the same refresh token.
        // Without the reset they would send nothing and their first call would fail for the wrong
        // reason.
        auth->refusedRefreshToken.reset();
        server.on("POST", kGoogleTokenPath, FakeHttpServer::Reply::json(c.status, c.body));
        auth->store(tokensFor(clock, 0));

        // Two calls in a row with the same expired tokens: the first one meets the refusal at the
        // server, the second shows whether it was remembered.
        const GoogleAuth::AccessResult first = test::finish(auth->accessToken());
        ASSERT_FALSE(first.has_value());
        EXPECT_TRUE(isHttpError(first.error(), QStringLiteral("Google sign-in"), c.status));
        const GoogleAuth::AccessResult second = test::finish(auth->accessToken());
        ASSERT_FALSE(second.has_value());
        // One request when the refusal is remembered, two when each call asked again.
        EXPECT_EQ(server.count(kGoogleTokenPath), c.remembered ? 1 : 2);
        if (c.remembered) {
            // The first call reports the HTTP error; the second, stopped locally, tells the user
            // what to do.
            EXPECT_EQ(errorText(second),
                      QStringLiteral("Google sign-in needs renewing. Reconnect in Settings → Accounts."));
        }
    }

    // A new sign-in brings another refresh token: that one is sent.
    auth->refusedRefreshToken = QStringLiteral("1//r");
    server.on("POST", kGoogleTokenPath,
              FakeHttpServer::Reply::json(200, R"({"access_token":"ya29.new","expires_in":3599})"));
    // The remembered token is "1//r", the held one now "1//signed-in-again". A refusal applies to
    // that one token and not to the account, so the renewal goes ahead.
    auth->store(tokensFor(clock, 0, QStringLiteral("1//signed-in-again")));
    EXPECT_EQ(test::finish(auth->accessToken()), QStringLiteral("ya29.new"));
}

TEST_F(GoogleAuthTest, ASignInDuringARenewalWins) {
    auth->store(tokensFor(clock, 0));
    GoogleAuth::Tokens signedIn{QStringLiteral("ya29.signed-in"), QStringLiteral("1//new"), clock.now() + 3599,
                                std::nullopt};
    // Runs between the renewal's request and its answer, which is the moment the race is about. It
    // captures signedIn by reference, so a later change to that variable changes what the next
    // call stores.
    server.on("POST", kGoogleTokenPath, [&](const FakeHttpServer::Request&) {
        // The user signs in again while Google works on the renewal.
        auth->store(signedIn);
        return FakeHttpServer::Reply::json(200, R"({"access_token":"ya29.late","expires_in":3599})");
    });

    // The late answer is dropped, and the caller gets the token of the new sign-in instead of
    // "ya29.late".
    EXPECT_EQ(test::finish(auth->accessToken()), QStringLiteral("ya29.signed-in"));
    EXPECT_EQ(auth->tokens(), signedIn);

    // The service's renewal of its ID token leaves them alone the same way.
    signedIn.refreshToken = QStringLiteral("1//newer");
    // The handler now stores "1//newer" while "1//new" is held. This keeps the refresh token
    // changing during the request, as it did in the first half.
    EXPECT_TRUE(test::finish(auth->refresh()).has_value());
    EXPECT_EQ(auth->tokens(), signedIn);
}

TEST_F(GoogleAuthTest, UnreadableTokenAnswersAndMissingTokens) {
    // No tokens at all is a matter for the user, so the message sends them to Settings and no
    // request is made.
    EXPECT_EQ(errorText(test::finish(auth->accessToken())), QStringLiteral("Connect Google in Settings."));
    EXPECT_FALSE(test::finish(auth->refresh()).has_value());
    EXPECT_EQ(server.count(kGoogleTokenPath), 0);

    // "expires_in" is required.
    server.on("POST", kGoogleTokenPath, FakeHttpServer::Reply::json(200, R"({"access_token":"ya29.new"})"));
    auth->store(tokensFor(clock, 0));
    // Without a lifetime the expiry can't be worked out, so the whole answer is refused as a bad
    // response although it has an access token.
    const GoogleAuth::AccessResult r = test::finish(auth->accessToken());
    ASSERT_FALSE(r.has_value());
    const auto* api = std::get_if<APIError>(&r.error());
    ASSERT_TRUE(api);
    EXPECT_EQ(api->kind, APIError::Kind::badResponse);
    // The refused answer has not replaced any part of the held tokens.
    EXPECT_EQ(auth->currentAccessToken(), QStringLiteral("ya29.old"));
}

// The Secret Service that can't be read (a keyring still locked at login)
// leaves the account's tokens unknown: never "signed out", and read again
// once it answers.
TEST_F(GoogleAuthTest, TokensFromTheKeychainAndAKeychainThatCantBeRead) {
    const QString item = QStringLiteral("google_tokens:ann@x.com");
    const GoogleAuth::Tokens held = tokensFor(clock, 3600);
    keychain.put(item, *encodeJson(held));
    // Builds a new GoogleAuth from one keychain read, as if the account were loaded again.
    const auto readOf = [&](const QString& name) { return GoogleAuth(services, name, keychain.read(name)); };
    EXPECT_EQ(readOf(item).tokens(), held);
    EXPECT_EQ(readOf(item).tokenState(), GoogleAuth::TokenState::present);
    EXPECT_EQ(readOf(QStringLiteral("google_tokens:none")).tokenState(), GoogleAuth::TokenState::none);
    keychain.put(QStringLiteral("google_tokens:junk"), "not json");
    // An item that was read but doesn't decode counts as no tokens. That differs from a keychain
    // that gave no answer, where the state is unknown.
    EXPECT_EQ(readOf(QStringLiteral("google_tokens:junk")).tokenState(), GoogleAuth::TokenState::none);
    // Made without a read, the tokens are unknown until the first need.
    EXPECT_EQ(GoogleAuth(services, item).tokenState(), GoogleAuth::TokenState::unknown);

    keychain.setUnavailable(true);
    GoogleAuth locked = GoogleAuth(services, item, keychain.read(item));
    EXPECT_EQ(locked.tokenState(), GoogleAuth::TokenState::unknown);
    // Needing a token makes it read the keychain again. The read still fails, and its own error is
    // passed on instead of a request to connect the account.
    const GoogleAuth::AccessResult r = test::finish(locked.accessToken());
    ASSERT_FALSE(r.has_value());
    EXPECT_TRUE(std::holds_alternative<HttpError>(r.error())) << describe(r.error()).toStdString();
    EXPECT_NE(errorText(r), QStringLiteral("Connect Google in Settings."));
    // Unknown tokens are not moved, and nothing is removed.
    EXPECT_FALSE(test::finish(locked.rekey(QStringLiteral("google_tokens:other"))));
    // The refused move leaves the name as well, so the next read looks for the right item.
    EXPECT_EQ(locked.secretKey(), item);

    keychain.setUnavailable(false);
    // The same object recovers without being made anew. The tokens read have an hour left, so they
    // are used without a renewal.
    EXPECT_EQ(test::finish(locked.accessToken()), QStringLiteral("ya29.old"));
    EXPECT_EQ(locked.tokenState(), GoogleAuth::TokenState::present);
    // The time without a keychain has neither removed nor rewritten the item.
    EXPECT_EQ(keychain.items().at(item), *encodeJson(held));

    // A keychain that takes no write: the tokens are held, the failure told.
    keychain.setWritesFail(true);
    EXPECT_FALSE(test::finish(locked.store(tokensFor(clock, 10))));
    EXPECT_EQ(locked.currentAccessToken(), QStringLiteral("ya29.old"));
    // The stored item still has the earlier expiry, so memory and keychain differ after a failed
    // write.
    EXPECT_EQ(keychain.items().at(item), *encodeJson(held));
}

// A keyring held by its unlock prompt: the new tokens are used at once, the
// write lands once the keyring answers, and the main thread never waits for
// it. A move writes the new item before it asks for the old one's removal.
TEST_F(GoogleAuthTest, TokensAreWrittenThroughTheKeyringsWorker) {
    // Holds each change back until answerAndSettle decides it; out() tells how many are waiting.
    // It is declared before ann, so it outlives the object that uses it.
    test::HeldSecretStore held;
    services.keychain = &held;
    const QString item = QStringLiteral("google_tokens:ann@x.com");
    held.items[item] = *encodeJson(tokensFor(clock, 3600, QStringLiteral("1//old")));
    GoogleAuth ann(services, item, held.read(item));
    ASSERT_EQ(ann.tokenState(), GoogleAuth::TokenState::present);

    // The task is kept because the write is still held back. Finishing it here would wait for an
    // answer the test has not given yet.
    QCoro::Task<bool> storing = ann.store(tokensFor(clock, 3600, QStringLiteral("1//new")));
    EXPECT_EQ(ann.tokens()->refreshToken, QStringLiteral("1//new"));
    EXPECT_EQ(test::finish(ann.accessToken()), QStringLiteral("ya29.old"));
    // Taking an access token in between added no further keychain request: the store's write is
    // the only one out.
    EXPECT_EQ(held.out(), 1u);
    held.answerAndSettle(true);
    EXPECT_TRUE(test::finish(std::move(storing)));
    EXPECT_EQ(decodeJson<GoogleAuth::Tokens>(held.items.at(item))->refreshToken, QStringLiteral("1//new"));

    // Refused: told, and the tokens held all the same.
    QCoro::Task<bool> refused = ann.store(tokensFor(clock, 3600, QStringLiteral("1//refused")));
    // Answers the waiting write with a failure, where the first store's was let through.
    held.answerAndSettle(false);
    EXPECT_FALSE(test::finish(std::move(refused)));
    EXPECT_EQ(ann.tokens()->refreshToken, QStringLiteral("1//refused"));
    EXPECT_EQ(decodeJson<GoogleAuth::Tokens>(held.items.at(item))->refreshToken, QStringLiteral("1//new"));

    const QString moved = QStringLiteral("google_tokens:ann.b@x.com");
    QCoro::Task<bool> moving = ann.rekey(moved);
    // The name changes as soon as the move starts, before either keychain step has been answered.
    EXPECT_EQ(ann.secretKey(), moved);
    ASSERT_EQ(held.out(), 1u) << "the old item stays until the new one is written";
    held.answerAndSettle(true);
    // With the new item written, the one request now out is the removal of the old item.
    ASSERT_EQ(held.out(), 1u);
    held.answerAndSettle(true);
    EXPECT_TRUE(test::finish(std::move(moving)));
    EXPECT_FALSE(held.items.contains(item));
    // The move writes what is held in memory. So "1//refused", which the old item never received,
    // is stored after all.
    EXPECT_EQ(decodeJson<GoogleAuth::Tokens>(held.items.at(moved))->refreshToken, QStringLiteral("1//refused"));

    QCoro::Task<bool> clearing = ann.setTokens(std::nullopt);
    // The tokens are gone for the caller at once, even though the removal has not been answered.
    EXPECT_EQ(ann.tokenState(), GoogleAuth::TokenState::none);
    held.answerAndSettle(true);
    EXPECT_TRUE(test::finish(std::move(clearing)));
    EXPECT_TRUE(held.items.empty());
    EXPECT_EQ(held.waited, 0) << "no change waited on the main thread";
}

TEST_F(GoogleAuthTest, NoTokenOrSecretReachesTheLog) {
    // Turns on all levels of the program's own categories, so that debug messages are checked as
    // well.
    QLoggingCategory::setFilterRules(QStringLiteral("brenvix.*=true"));
    test::LogCapture log;
    auth->rekey(QStringLiteral("google_tokens:ann@x.com"));
    server.on("POST", kGoogleTokenPath, [&](const FakeHttpServer::Request& r) {
        const QUrlQuery form(QString::fromLatin1(r.body));
        // The refusal repeats the refresh token in its body, as a server might. The secret must
        // then be missing from the error's text and from its kept body too.
        if (param(form, "grant_type") == u"refresh_token")
            return FakeHttpServer::Reply::json(400, R"({"error":"invalid_grant","echo":"1//secret-refresh"})");
        // One second of life is below the one-minute limit, so the next call for an access token
        // has to renew and runs into the refusal above.
        return FakeHttpServer::Reply::json(200, R"({"access_token":"ya29.secret-access","expires_in":1,)"
                                                R"("refresh_token":"1//secret-refresh","id_token":"secret-id"})");
    });
    onOpen = [&](const QUrl& page) {
        browse({redirect(page, {{QStringLiteral("code"), QStringLiteral("secret-code")},
                                {QStringLiteral("state"), stateOf(page)}})});
    };
    ASSERT_TRUE(test::finish(auth->signIn(QStringLiteral("ann@x.com"), {}, false)).has_value());
    ASSERT_TRUE(browser.settle());
    const GoogleAuth::AccessResult refused = test::finish(auth->accessToken());
    ASSERT_FALSE(refused.has_value());
    // Makes the next store fail, so that whatever is logged about a failed write is part of the
    // check.
    keychain.setWritesFail(true);
    auth->store(tokensFor(clock, 0, QStringLiteral("1//secret-refresh")));
    // The filter rules apply to the whole process, so they are put back before other tests run.
    QLoggingCategory::setFilterRules(QString());

    // An empty log would pass the checks below without proving anything.
    EXPECT_FALSE(log.empty());
    const QString all = log.all() + describe(refused.error()) + std::get<APIError>(refused.error()).body;
    // The words are given without their prefixes, so "secret-access" is found in
    // "ya29.secret-access" and also where only the end of a token was printed.
    for (const char* secret : {"secret-access", "secret-refresh", "secret-id", "secret-code", "client-secret"})
        EXPECT_FALSE(all.contains(QLatin1String(secret))) << secret;
    // The client secret belongs in the token request's form and not in the page's URL, which the
    // browser can show and remember.
    for (const auto& opened : browser.opened)
        EXPECT_FALSE(opened.toString().contains(u"client-secret"));
}

} // namespace
} // namespace brx

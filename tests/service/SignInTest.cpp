// Signing in to the service (silently, in the browser through the loopback
// sign-in, after a lapse), reading the account, and signing out.

#include "foundation/APIError.h"
#include "model/AgentDecision.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/SourcesTypes.h"
#include "service/BrenvixSignIn.h"

#include "foundation/Keychain.h"
#include "model/records/GoogleAccount.h"
#include "service/GoogleAuth.h"
#include "google/GoogleConnect.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/BrenvixAccount.h"
#include "service/LoopbackSignIn.h"
#include "service/ServiceSession.h"
#include "service/SessionCheck.h"

#include "tests/support/Async.h"
#include "tests/support/FakeBrowser.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/GraphWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ServedModel.h"

#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using test::FakeBrowser;
using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// Plays Google, the service and the browser around the sign-in code and checks what remains
// afterwards: the token and renewal record in the keychain, the account and flags in the model,
// and the problem shown. A Google ID token, got silently from a connected account or through a
// browser redirect, is posted for a session, and the account is then read. Tests run that whole
// path or one stage of it, and some change the stored session from inside a server handler, so
// that it happens while a request is open. Time comes from a fake clock, so a timeout needs no
// real waiting.
const QString kSignInSession = QStringLiteral("/brenvix/api/session");
const QString kSignInMe = QStringLiteral("/brenvix/api/me");
// The built-in client. An account connected with it can give an ID token silently, while one on
// the user's own client has to go through the browser, so `connectGoogle` uses this one unless
// told otherwise.
const GoogleOAuthClient kSignInServiceClient{QStringLiteral("service.apps"), QStringLiteral("service-secret")};

QByteArray sessionAnswer(const char* access, const char* account = "acc", const char* email = "Ann@x.com") {
    return QByteArray(R"({"accessToken":")") + access + R"(","refreshToken":"R-)" + access +
           R"(","expiresAt":1800000000,"account":{"id":")" + account + R"(","email":")" + email + R"("}})";
}

// `extra` is pasted in as it stands after the limits, so it must be empty or begin with a comma.
QByteArray accountAnswer(const char* id = "acc", const char* email = "ann@x.com", const char* extra = "") {
    return QByteArray(R"({"id":")") + id + R"(","email":")" + email +
           R"(","usage":{"sort":1,"draft":0},"limits":{"sort":2,"draft":3})" + extra + "}";
}

// Kept apart from the gtest fixture so that a table test can make a new one for each row, with no
// tokens, problems or requests carried over. The order of the members matters: `model` and
// `browser` are both made from `w`.
struct SignInWorld {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
    FakeBrowser browser{w.world.clock};

    SignInWorld() { sourcesState(model).brenvixClient = kSignInServiceClient; }

    std::optional<QString> problem() const { return currentProblem(model); }
    QString token() const { return secret(model, Keychain::brenvixSession).value_or(QString()); }
    std::optional<BrenvixSession::Renewal> renewal() const {
        return BrenvixSession::Renewal::loadStored(model);
    }
    // Leaves the model signed in without sending a request. The renewal record expires 3600
    // seconds after the fake clock's present, so it is still current as long as a test does not
    // move the clock that far. `emails` are the addresses that signing in again after a lapse may
    // use.
    void storeSession(const QString& access, const QString& account = QStringLiteral("acc"),
                      std::vector<QString> emails = {}) {
        BrenvixSession::Renewal r{QStringLiteral("REFRESH"), w.world.clock.now() + 3600, account,
                                  std::move(emails)};
        service::saveBrenvixRenewal(model, r);
        saveSecret(model, access, Keychain::brenvixSession);
    }
    // A Google account connected here whose fresh ID token is `idToken`
    // (none: Google sends none), with the service's client or the user's own.
    void connectGoogle(const QString& email, const GoogleOAuthClient& client = kSignInServiceClient) {
        std::shared_ptr<GoogleAuth> auth = google::makeGoogleAuth(model);
        auth->clientID = client.id;
        auth->clientSecret = client.secret;
        // The address goes into the refresh token, which is how the fake token endpoint below can
        // tell which account is asking.
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("g-access"), QStringLiteral("g-refresh-") + email});
        GoogleAccount account;
        account.auth = auth;
        account.email = email;
        sourcesState(model).mutateGoogleAccounts(
            [&](std::vector<GoogleAccount>& all) { all.push_back(account); });
    }
    // Google's token endpoint: an ID token named after the refresh token's
    // account, except for the addresses in `without`.
    void googleGivesIdTokens(std::vector<QString> without = {}) {
        // `without` is captured by value because the handler runs after this call has returned.
        w.server.on("POST", test::kGoogleTokenPath, [without](const FakeHttpServer::Request& r) {
            // The refresh token arrives percent-encoded in the form body, so it is fully decoded
            // to get the `@` back.
            const QString refresh =
                r.query.isEmpty() ? QUrlQuery(QString::fromUtf8(r.body))
                                        .queryItemValue(QStringLiteral("refresh_token"), QUrl::FullyDecoded)
                                  : QString();
            for (const QString& address : without)
                if (refresh.endsWith(address))
                    return Reply::json(200, R"({"access_token":"g2","expires_in":3600})");
            return Reply::json(200, R"({"access_token":"g2","expires_in":3600,"id_token":"ID-)" +
                                        refresh.section(u'-', 2).toUtf8() + "\"}");
        });
    }
};

struct SignIn : SignInWorld, ::testing::Test {};

TEST_F(SignIn, ABrowserSignInFollowedByTheBrowserEndsSignedIn) {
    w.server.on("POST", test::kGoogleTokenPath,
                Reply::json(200, R"({"access_token":"g","expires_in":3600,"id_token":"GOOGLE-ID"})"));
    // Answers 400 unless the body holds both Google's ID token and a `device` field, so the
    // sign-in can succeed only if both are sent.
    w.server.on("POST", kSignInSession, [](const FakeHttpServer::Request& r) {
        return r.json().value("idToken").toString() == u"GOOGLE-ID" && r.json().contains("device")
                   ? Reply::json(200, sessionAnswer("ACCESS"))
                   : Reply::json(400, "{}");
    });
    w.server.on(
        "GET", kSignInMe,
        Reply::json(200, accountAnswer("acc", "ann@x.com",
                                       R"(,"signIns":[{"provider":"google","email":"Ann.B@x.com"}])")));
    // The browser comes back first with another sign-in's state, then with
    // this one's.
    browser.onOpen = [&](const QUrl& page) {
        // Both redirects go to the address named by the opened page. The one with state `other`
        // must neither end the wait nor have its code used, otherwise a redirect meant for another
        // sign-in could finish this one.
        browser.browse({FakeBrowser::redirect(page, {{QStringLiteral("code"), QStringLiteral("c")},
                                                     {QStringLiteral("state"), QStringLiteral("other")}}),
                        FakeBrowser::redirectWithCode(page, QStringLiteral("4/code"))});
    };
    // Captures from before the sign-in starts, so that either token would show up if it were
    // logged at any stage.
    test::LogCapture log;

    test::finish(service::signInToBrenvixInBrowser(model, QStringLiteral("ann@x.com")));

    EXPECT_FALSE(problem()) << problem().value_or(QString()).toStdString();
    EXPECT_EQ(token(), u"ACCESS");
    ASSERT_TRUE(renewal());
    EXPECT_EQ(renewal()->signInEmails, (std::vector<QString>{"ann.b@x.com", "ann@x.com"}));
    ASSERT_TRUE(sourcesState(model).brenvixAccount());
    EXPECT_EQ(sourcesState(model).brenvixAccount()->email, u"ann@x.com");
    // Google was asked for an ID token alone, with the service's own client.
    ASSERT_EQ(browser.opened.size(), 1u);
    const QUrl page = browser.opened[0];
    EXPECT_EQ(FakeBrowser::param(page, "client_id"), kSignInServiceClient.id);
    EXPECT_EQ(FakeBrowser::param(page, "scope"), u"openid email");
    EXPECT_EQ(FakeBrowser::param(page, "access_type"), u"online");
    EXPECT_EQ(FakeBrowser::param(page, "include_granted_scopes"), u"false");
    EXPECT_EQ(FakeBrowser::param(page, "login_hint"), u"ann@x.com");
    // The browser may still be receiving its last page when the sign-in ends, so the visits are
    // read after it has settled.
    ASSERT_TRUE(browser.settle());
    ASSERT_EQ(browser.visits.size(), 2u);
    EXPECT_EQ(browser.visits[0].status, 404); // another state: refused, the wait went on
    EXPECT_EQ(browser.visits[1].status, 200);
    EXPECT_TRUE(browser.visits[1].body.contains(u"You can return to Brenvix now."));
    EXPECT_FALSE(log.all().contains(u"GOOGLE-ID"));
    EXPECT_FALSE(log.all().contains(u"ACCESS"));
}

TEST_F(SignIn, AFailedBrowserSignInSaysWhy) {
    struct Case {
        const char* what;
        std::function<void(SignInWorld&)> setUp;
        QString problem;
    };
    const std::vector<Case> cases = {
        {"nobody came back",
         [](SignInWorld& t) {
             t.browser.onOpen = [&t](const QUrl&) {
                 // The two steps add up to exactly `kWaitSeconds`, which is enough to end the
                 // wait, since no redirect is made.
                 t.w.world.clock.advance(LoopbackSignIn::kWaitSeconds - 1);
                 t.w.world.clock.advance(1);
             };
         },
         QStringLiteral("Couldn't sign in to Brenvix: Timed out waiting for Google sign-in.")},
        {"Google sent no ID token",
         [](SignInWorld& t) {
             // Google's answer succeeds but has no `id_token`; the access token alone is not taken
             // to the service.
             t.w.server.on("POST", test::kGoogleTokenPath, Reply::json(200, R"({"access_token":"g","expires_in":3600})"));
             t.browser.onOpen = [&t](const QUrl& page) {
                 t.browser.browse({FakeBrowser::redirectWithCode(page, QStringLiteral("c"))});
             };
         },
         QStringLiteral(
             "Couldn't sign in to Brenvix: Unexpected response: Google didn't return a sign-in token")},
        {"the service refused",
         [](SignInWorld& t) {
             t.w.server.on("POST", test::kGoogleTokenPath,
                           Reply::json(200, R"({"access_token":"g","expires_in":3600,"id_token":"I"})"));
             // The problem shows the answer's `message` and not its code, `invite_only`.
             t.w.server.on("POST", kSignInSession,
                           Reply::json(403, R"({"error":"invite_only","message":"Invites only."})"));
             t.browser.onOpen = [&t](const QUrl& page) {
                 t.browser.browse({FakeBrowser::redirectWithCode(page, QStringLiteral("c"))});
             };
         },
         QStringLiteral("Couldn't sign in to Brenvix: Invites only.")},
        {"no built-in client", [](SignInWorld& t) { sourcesState(t.model).brenvixClient = std::nullopt; },
         QStringLiteral(
             "This build is missing Brenvix sign-in configuration. Install a configured build to sign in.")},
    };
    for (const Case& c : cases) {
        // The handlers stored by `setUp` refer to this object, so it has to live until the sign-in
        // has finished. Whatever the cause of the failure, neither a token nor an account may be
        // left behind.
        SignInWorld t;
        c.setUp(t);
        test::finish(service::signInToBrenvixInBrowser(t.model, std::nullopt));
        EXPECT_EQ(t.problem(), c.problem) << c.what;
        EXPECT_TRUE(t.token().isEmpty()) << c.what;
        EXPECT_FALSE(sourcesState(t.model).brenvixAccount()) << c.what;
    }
}

TEST_F(SignIn, ASignInOvertakenMeanwhileKeepsNothingAndEndsItsSession) {
    // The user signs out while the service is still answering.
    w.server.on("POST", kSignInSession, [&](const FakeHttpServer::Request&) {
        // Runs after the POST has gone out and before its answer is read. Nothing is stored at
        // that moment, so this sign-out has no session of its own to end.
        service::signOutOfBrenvix(model);
        return Reply::json(200, sessionAnswer("LATE"));
    });
    w.server.on("DELETE", kSignInSession, Reply::json(200, "{}"));
    // The counter is raised and the new number passed in, which makes this sign-in the current one
    // until the sign-out in the handler overtakes it.
    const qint64 attempt = ++sourcesState(model).brenvixSignInAttempt;

    test::finish(service::finishBrenvixSignIn(model, QStringLiteral("ID"), attempt));

    EXPECT_TRUE(token().isEmpty());
    EXPECT_FALSE(problem());
    // The two requests are the POST and the DELETE for LATE. The service opened that session
    // although it is no longer wanted here, so it has to be ended there.
    ASSERT_TRUE(test::spinUntil([&] { return w.server.count(kSignInSession) == 2; }));
    const FakeHttpServer::Request& revoke = w.server.requests().back();
    EXPECT_EQ(revoke.method, "DELETE");
    EXPECT_EQ(revoke.header("Authorization"), "Bearer LATE");
}

TEST_F(SignIn, AServiceWithoutSessionsGivesTheOlderBareToken) {
    // The first try names the device and gets a 503 with `not_set_up`; the second leaves `device`
    // out and gets the bare token.
    w.server.on("POST", kSignInSession, [](const FakeHttpServer::Request& r) {
        return r.json().contains("device") ? Reply::json(503, R"({"error":"not_set_up"})")
                                           : Reply::json(200, R"({"token":"BARE"})");
    });
    w.server.on("GET", kSignInMe, Reply::json(200, accountAnswer()));
    // OLD brings a renewal record with it, so the check below shows that the record is removed,
    // not merely never written. Left behind, it would describe a session that is no longer the
    // stored one.
    storeSession(QStringLiteral("OLD"));
    const qint64 attempt = ++sourcesState(model).brenvixSignInAttempt;

    test::finish(service::finishBrenvixSignIn(model, QStringLiteral("ID"), attempt));

    EXPECT_EQ(token(), u"BARE");
    EXPECT_FALSE(renewal()); // no renewal record for a bare token
    EXPECT_TRUE(sourcesState(model).brenvixAccount());
    EXPECT_FALSE(problem());
    // The status alone does not decide: this 503 has an empty object as its body, without the
    // `not_set_up` error that sets off the second try above.
    EXPECT_FALSE(
        service::isServerNotSetUp(APIError::http(QStringLiteral("Brenvix"), 503, QStringLiteral("{}"))));
}

TEST_F(SignIn, TheAccountIsKeptOnlyForTheSessionItWasReadFor) {
    struct Case {
        const char* what;
        int status;
        bool otherAccountMeanwhile;
        // Three outcomes: true when the account was read, false when the session was refused, and
        // no value when the answer says nothing about the session stored now.
        std::optional<bool> answer;
        bool kept;
    };
    const Case cases[] = {
        {"read", 200, false, true, true},
        {"refused", 401, false, false, false},
        {"server trouble", 500, false, std::nullopt, false},
        {"signed in to another account meanwhile", 200, true, std::nullopt, false},
        {"refused, another account meanwhile", 401, true, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SignInWorld t;
        t.storeSession(QStringLiteral("A1"));
        t.w.server.on("GET", kSignInMe, [&](const FakeHttpServer::Request&) {
            // Replaces the stored session while the read is open. The answer then concerns `acc`
            // while `other` is signed in, so neither the account nor a refusal may be applied: a
            // 401 meant for A1 must not count against B1.
            if (c.otherAccountMeanwhile) t.storeSession(QStringLiteral("B1"), QStringLiteral("other"));
            return Reply::json(c.status, accountAnswer());
        });
        EXPECT_EQ(test::finish(service::refreshBrenvixAccount(t.model)), c.answer) << c.what;
        EXPECT_EQ(sourcesState(t.model).brenvixAccount().has_value(), c.kept) << c.what;
    }
    // A renewal within the same account meanwhile still takes the answer.
    storeSession(QStringLiteral("A1"));
    w.server.on("GET", kSignInMe, [&](const FakeHttpServer::Request&) {
        // The token changes from A1 to A2 but the account id stays `acc`. The id decides, so
        // renewing the session does not throw the answer away.
        storeSession(QStringLiteral("A2"));
        return Reply::json(200, accountAnswer());
    });
    EXPECT_EQ(test::finish(service::refreshBrenvixAccount(model)), true);
}

TEST_F(SignIn, SigningOutForgetsHereAndTellsTheService) {
    storeSession(QStringLiteral("A1"));
    BrenvixAccount account;
    account.email = QStringLiteral("ann@x.com");
    sourcesState(model).setBrenvixAccount(account);
    w.server.on("DELETE", kSignInSession, Reply::json(200, "{}"));

    // Everything kept here is gone when the call returns, while telling the service goes on in the
    // returned task. The checks that follow therefore need no waiting, and the task has to carry
    // A1 itself, as the keychain no longer holds it.
    const std::optional<TaskHandle> telling = service::signOutOfBrenvix(model);

    EXPECT_TRUE(token().isEmpty());
    EXPECT_FALSE(renewal());
    EXPECT_FALSE(sourcesState(model).brenvixAccount());
    ASSERT_TRUE(telling);
    // The handle is a parameter and not a capture, so it lives in the coroutine's own frame for as
    // long as the coroutine waits.
    test::finish([](TaskHandle h) -> QCoro::Task<void> { co_await h.finished(); }(*telling));
    ASSERT_EQ(w.server.count(kSignInSession), 1);
    EXPECT_EQ(w.server.requests().back().header("Authorization"), "Bearer A1");

    // Nothing stored: nothing to tell.
    EXPECT_FALSE(service::signOutOfBrenvix(model));
}

// An account disconnected here is forgotten by the service of the account
// signed out of, with its token, before the session ends: signing in to
// another account afterwards starts the sync record afresh without it.
TEST_F(SignIn, SigningOutFirstHasTheServiceForgetDisconnectedAccounts) {
    struct Row {
        const char* what;
        int deleteStatus;
        TextList left;
    };
    const std::vector<Row> rows = {
        {"the service forgets", 200, {}},
        {"the service fails: the account waits for this account's next sign-in", 500, {"old@x.com"}},
    };
    for (const Row& row : rows) {
        SignInWorld t;
        t.storeSession(QStringLiteral("A1"), QStringLiteral("acct-a"));
        // The sync record carries the same account id as the stored session, so the address
        // waiting to be forgotten belongs to the account being signed out of.
        syncState(t.model).graph.accountID = QStringLiteral("acct-a");
        syncState(t.model).graph.forgets = {QStringLiteral("old@x.com")};
        t.w.server.on("DELETE", test::kGraphEndpoint, Reply::json(row.deleteStatus, "{}"));
        t.w.server.on("DELETE", kSignInSession, Reply::json(200, "{}"));

        const std::optional<TaskHandle> telling = service::signOutOfBrenvix(t.model);
        ASSERT_TRUE(telling) << row.what;
        test::finish([](TaskHandle h) -> QCoro::Task<void> { co_await h.finished(); }(*telling));

        const std::vector<FakeHttpServer::Request>& calls = t.w.server.requests();
        // Two requests in both rows: a forget that fails is not tried again during the sign-out,
        // and it does not keep the session from being ended.
        ASSERT_EQ(calls.size(), 2u) << row.what;
        EXPECT_EQ(calls[0].path, test::kGraphEndpoint) << row.what;
        EXPECT_EQ(calls[0].query.queryItemValue(QStringLiteral("account"), QUrl::FullyDecoded), u"old@x.com")
            << row.what;
        EXPECT_EQ(calls[0].header("Authorization"), "Bearer A1") << row.what;
        EXPECT_EQ(calls[1].path, kSignInSession) << row.what; // the session ends last
        EXPECT_EQ(syncState(t.model).graph.forgets, row.left) << row.what;
    }
}

TEST_F(SignIn, SigningInWithAConnectedAccountIsSilentWhenItCanBe) {
    connectGoogle(QStringLiteral("Ann@x.com"));
    connectGoogle(QStringLiteral("own@x.com"), {QStringLiteral("own.apps"), QStringLiteral("s")});
    googleGivesIdTokens();
    w.server.on("POST", kSignInSession, Reply::json(200, sessionAnswer("ACCESS")));
    w.server.on("GET", kSignInMe, Reply::json(200, accountAnswer()));

    test::finish(service::signInToBrenvix(model, QStringLiteral("ann@X.com")));
    EXPECT_EQ(token(), u"ACCESS");
    EXPECT_TRUE(browser.opened.empty());
    // Request 0 is the token refresh at Google and request 1 the exchange for a session.
    EXPECT_EQ(w.server.requests().at(1).json().value("idToken").toString(), u"ID-Ann@x.com");

    // An account on the user's own client goes through the browser.
    service::signOutOfBrenvix(model);
    // No redirect follows. Letting the whole wait run out ends the sign-in at once, as the page
    // that was opened is all the test needs.
    browser.onOpen = [&](const QUrl&) { w.world.clock.advance(LoopbackSignIn::kWaitSeconds); };
    test::finish(service::signInToBrenvix(model, QStringLiteral("own@x.com")));
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_EQ(FakeBrowser::param(browser.opened[0], "login_hint"), u"own@x.com");
}

// Signing in again after the service refused the session.
TEST_F(SignIn, AfterALapseTheFirstKnownAccountThatGivesATokenSignsInAgain) {
    struct Case {
        const char* what;
        std::vector<QString> withoutToken;
        std::vector<QString> emails; // of the stored renewal record
        QString signedInWith;        // empty: nobody
    };
    const Case cases[] = {
        {"the first known account", {}, {"b@x.com", "c@x.com"}, QStringLiteral("ID-B@x.com")},
        {"the first gives no token",
         {QStringLiteral("B@x.com")},
         {"b@x.com", "c@x.com"},
         QStringLiteral("ID-c@x.com")},
        {"no account known", {}, {"z@x.com"}, QString()},
    };
    for (const Case& c : cases) {
        SignInWorld t;
        t.connectGoogle(QStringLiteral("a@x.com"));
        t.connectGoogle(QStringLiteral("B@x.com"));
        t.connectGoogle(QStringLiteral("c@x.com"));
        t.googleGivesIdTokens(c.withoutToken);
        t.w.server.on("POST", kSignInSession, Reply::json(200, sessionAnswer("NEW")));
        t.w.server.on("GET", kSignInMe, Reply::json(200, accountAnswer()));
        t.storeSession(QStringLiteral("OLD"), QStringLiteral("acc"), c.emails);
        // Set by hand to stand for a refused session. It must be cleared in every row, including
        // the one where nobody can sign in again.
        sourcesState(t.model).brenvixLapsed = true;

        test::finish(service::signInAgainAfterLapse(t.model));

        EXPECT_FALSE(sourcesState(t.model).brenvixLapsed) << c.what;
        if (c.signedInWith.isEmpty()) {
            EXPECT_TRUE(t.token().isEmpty()) << c.what;
            EXPECT_EQ(t.problem(), u"You were signed out of Brenvix. Sign in again in Settings → Accounts.")
                << c.what;
            continue;
        }
        EXPECT_EQ(t.token(), u"NEW") << c.what;
        EXPECT_FALSE(t.problem()) << c.what;
        // Counts whatever reaches the session path, so an exchange for a second account or a
        // DELETE for OLD would show up as well.
        int sessions = 0;
        for (const FakeHttpServer::Request& r : t.w.server.requests())
            if (r.path == kSignInSession) {
                ++sessions;
                EXPECT_EQ(r.json().value("idToken").toString(), c.signedInWith) << c.what;
            }
        EXPECT_EQ(sessions, 1) << c.what;
    }
    // A computer that held nothing is told nothing.
    SignInWorld t;
    // This world has neither a token nor a renewal record, so there is no lost sign-in to report.
    test::finish(service::signInAgainAfterLapse(t.model));
    EXPECT_FALSE(t.problem());
}

TEST_F(SignIn, OneSessionCheckAtATimeAndARefusedReadSignsInAgain) {
    storeSession(QStringLiteral("A1"), QStringLiteral("acc"), {QStringLiteral("ann@x.com")});
    w.server.on("GET", kSignInMe, Reply::json(401, "{}"));
    std::vector<QCoro::Task<void>> checks;
    // A `QCoro::Task` starts running when the coroutine is called, so both checks are started
    // before either is waited for. The second must leave the reading to the first, which is why
    // the server sees a single request.
    checks.push_back(service::checkBrenvixSession(model));
    checks.push_back(service::checkBrenvixSession(model));
    for (auto& c : checks)
        test::finish(std::move(c));
    EXPECT_EQ(w.server.count(kSignInMe), 1);
    // Refused and no Google account to sign in again with: signed out, told.
    EXPECT_TRUE(token().isEmpty());
    EXPECT_EQ(problem(), u"You were signed out of Brenvix. Sign in again in Settings → Accounts.");
    // The flag has to be down again even though the check ended in a refusal.
    EXPECT_FALSE(sourcesState(model).renewingBrenvix);
}

} // namespace
} // namespace brx

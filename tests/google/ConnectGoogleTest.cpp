/*
 * Drives connecting and removing a Google account through the real entry points, while the
 * servers, secret store and, in most tests, the browser step are replaced. A connect checks the
 * data sharing agreement, counts an attempt, gets tokens from the sign-in, asks the Gmail profile
 * whose they are, then stores the account and starts a sync pass. The tests read the outcome from
 * the model's state, the stored secrets, the tracked usage and the requests served. Attempts share
 * one model, so the attempt number decides which of two overlapping sign-ins may report.
 */
#include "day/RemoveGoogle.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "google/GoogleConnect.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelRuns.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "model/records/SyncSteps.h"
#include "model/records/TrackedUsage.h"
#include "platform/LinkOpener.h"
#include "shell/SyncCycles.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using Tokens = GoogleAuth::Tokens;

using test::kGmailProfilePath;
using test::kGoogleRevokePath;
const QString kAnn = QStringLiteral("ann@x.com");
const GoogleOAuthClient kServiceClient{QStringLiteral("service.apps"), QStringLiteral("service-secret")};

GoogleAuth::SignInResult declined() {
    return GoogleAuth::SignInResult(
        std::unexpected(APIError::of(APIError::Kind::signInDeclined, QStringLiteral("Google"))));
}

// A model that has the user's agreement to share data, out of demo mode,
// with Google's Gmail profile on a local fake server, a fake keychain, and a
// sign-in that gives the new authorisation tokens as the browser would. A
// sync pass only counts itself.
struct ConnectWorld : test::ServedModelWithSecrets {
    // The profile handler reads this when a request arrives, so a test can change it after
    // construction and before connecting.
    QString profileAddress = QStringLiteral("Ann@X.com");
    int passes = 0;
    int signIns = 0;
    // Both record the latest sign-in and are overwritten by the next. The client is kept as
    // "id/secret", so one comparison covers the pair.
    std::optional<QString> hintSeen;
    QString clientSeen;

    ConnectWorld() {
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.dataSharingAgreedAt = Timestamp{1};
            p.demoMode = false;
        });
        sourcesState(*model).brenvixClient = kServiceClient;
        // The profile answers only to the new access token. A connect that asked with an older
        // account's "old-access" would get 401 and fail, so success shows that the fresh
        // authorisation was used.
        server.on("GET", kGmailProfilePath, [this](const FakeHttpServer::Request& r) {
            if (r.header("Authorization") != "Bearer new-access") return Reply::json(401, "{}");
            return Reply::json(200, R"({"emailAddress":")" + profileAddress.toUtf8() + R"("})");
        });
        // Replacing the whole list leaves a pass with this single step, which must clear the
        // syncing flag itself.
        syncSteps(*model) = {shell::SyncStep{
            QLatin1StringView("count"), {}, [this](AppModel& m, shell::SyncPass&) -> QCoro::Task<void> {
                ++passes;
                sourcesState(m).setSyncing(false);
                co_return;
            }}};
        signInWith([] { return GoogleAuth::SignInResult(QStringLiteral("id-token")); });
    }

    // The sign-in gives the tokens and then `outcome`.
    void signInWith(std::function<GoogleAuth::SignInResult()> outcome, bool givesTokens = true) {
        // The closure stays in the model's hook and its coroutine uses the captures through it. It
        // has no wait inside, so a later signInWith can replace the hook between connects.
        googleBrowserSignInForTesting(*model) =
            [this, outcome, givesTokens](
                GoogleAuth& auth, std::optional<QString> hint) -> QCoro::Task<GoogleAuth::SignInResult> {
            ++signIns;
            hintSeen = hint;
            clientSeen = auth.clientID + u'/' + auth.clientSecret;
            // The tokens are set before the outcome is given, even when the outcome is an error.
            // That lets the failure cases check that tokens already received are not kept for the
            // account.
            if (givesTokens)
                auth.setTokens(Tokens{QStringLiteral("new-access"), QStringLiteral("new-refresh")});
            co_return outcome();
        };
    }
    // The spaces and line break imitate a pasted value. The client used must have the trimmed
    // "own.apps".
    void useOwnClient() {
        coreState(*model).mutatePrefs(
            [](Preferences& p) { p.googleClientID = QStringLiteral("  own.apps \n"); });
        sourcesState(*model).mutateSecrets(
            [](TextMap<QString>& s) { s[QString(Keychain::googleClientSecret)] = "own-secret"; });
    }
    // Connects and lets the tasks it started run.
    void connect(std::optional<QString> hint = kAnn, bool alsoService = false) {
        // finish() waits for the connect itself. The sync pass it starts runs on its own, so
        // settle() gives it turns of the event loop before the test looks at the counters.
        test::finish(google::connectGoogle(*model, hint, alsoService));
        settle();
    }
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // A connected account with its own authorisation and stored tokens.
    std::shared_ptr<GoogleAuth> connected(const QString& email) {
        std::shared_ptr<GoogleAuth> auth = google::makeGoogleAuth(*model);
        // The key is set before the tokens so that they are stored under this account's item,
        // which is the one tokensKept() reads.
        auth->rekey(Keychain::googleTokensItem(email));
        auth->setTokens(Tokens{QStringLiteral("old-access"), QStringLiteral("old-refresh")});
        GoogleAccount account;
        account.auth = auth;
        account.email = email;
        sourcesState(*model).mutateGoogleAccounts(
            [&](std::vector<GoogleAccount>& all) { all.push_back(account); });
        // An account is listed in two places, the live accounts and the preferences, and both must
        // have the address to stand for one already connected.
        coreState(*model).mutatePrefs([&](Preferences& p) { p.googleAccounts.push_back(email); });
        return auth;
    }
    std::vector<TrackedUsage> usage(const QString& name) const {
        std::vector<TrackedUsage> found;
        for (const TrackedUsage& u : usageTracked(*model))
            if (u.name == name) found.push_back(u);
        return found;
    }
    // The result is empty when the item is missing, can't be decoded or holds no access token. A
    // test that needs the item itself gone must look at the store, as the removal test does.
    QString tokensKept(const QString& email) const {
        // The local copy keeps the iterator valid while the item is decoded.
        const std::map<QString, QByteArray> items = store.items();
        const auto it = items.find(Keychain::googleTokensItem(email));
        if (it == items.end()) return {};
        return decodeJson<Tokens>(it->second).value_or(Tokens{}).accessToken;
    }
};

UsageProperties props(std::initializer_list<std::pair<const char*, const char*>> list) {
    UsageProperties p;
    for (const auto& [k, v] : list)
        p[QString::fromLatin1(k)] = QString::fromLatin1(v);
    return p;
}

// The state is first filled with an earlier reading point, a calendar already read, an earlier
// sync time and two problems, so that each reset below is a visible change and not a default
// value.
TEST(ConnectGoogle, ANewAddressIsAddedAndReadFromWhereItStopped) {
    ConnectWorld w;
    AppModel& m = *w.model;
    // The reading point saved under this address, 42, must become the new account's readThrough,
    // so its mail is picked up from there.
    sourcesState(m).savedReadThrough = {{kAnn, Timestamp{42}}};
    dayState(m).setCalendarRead(true);
    sourcesState(m).setGoogleSyncedAt(Timestamp{7});
    recordProblem(m, QStringLiteral("Google sign-in failed before."),
                  ErrorSource{ErrorSource::Kind::googleSignIn, {}});
    // One problem belongs to signing in and the other to this address. A successful connect has to
    // settle both, or the account would still be shown as failing.
    recordProblem(m, QStringLiteral("Ann's inbox failed."), ErrorSource::google(kAnn));

    w.connect();

    EXPECT_EQ(w.hintSeen, kAnn);
    ASSERT_EQ(sourcesState(m).googleAccounts().size(), 1u);
    const GoogleAccount& account = sourcesState(m).googleAccounts()[0];
    EXPECT_EQ(account.email, kAnn); // Google's "Ann@X.com", lowercased
    EXPECT_EQ(account.readThrough, Timestamp{42});
    EXPECT_FALSE(account.syncedAt);
    EXPECT_EQ(account.auth->secretKey(), QStringLiteral("google_tokens:ann@x.com"));
    EXPECT_EQ(w.tokensKept(kAnn), QStringLiteral("new-access"));
    EXPECT_EQ(coreState(m).prefs().googleAccounts, TextList{kAnn});
    // The day was read without this account, so it must count as unread again, and the shared sync
    // time is cleared for the same reason.
    EXPECT_FALSE(dayState(m).calendarRead());
    EXPECT_FALSE(sourcesState(m).googleSyncedAt());
    EXPECT_TRUE(sourcesState(m).announceFirstRead.contains(kAnn));
    EXPECT_TRUE(sourcesState(m).readingFirstInbox());
    EXPECT_FALSE(sourcesState(m).signingInToGoogle());
    EXPECT_FALSE(listState(m).lastError());
    for (const ErrorSource& source :
         {ErrorSource{ErrorSource::Kind::googleSignIn, {}}, ErrorSource::google(kAnn)})
        EXPECT_FALSE(listState(m).health().at(source).isFailing());
    ASSERT_EQ(w.usage(QStringLiteral("account_connected")).size(), 1u);
    EXPECT_EQ(w.usage(QStringLiteral("account_connected"))[0].properties,
              props({{"service", "google"}, {"route", "brenvix"}}));
    EXPECT_EQ(w.passes, 1);
}

TEST(ConnectGoogle, AnAddressAlreadyConnectedGetsTheNewTokensAndNoSecondEntry) {
    ConnectWorld w;
    AppModel& m = *w.model;
    // The pointer is kept to check identity later: the tokens must move into this very object,
    // because whoever already holds it has to see the new ones.
    const std::shared_ptr<GoogleAuth> known = w.connected(kAnn);
    w.profileAddress = QStringLiteral("ANN@x.COM");

    w.connect();

    ASSERT_EQ(sourcesState(m).googleAccounts().size(), 1u);
    EXPECT_EQ(sourcesState(m).googleAccounts()[0].auth, known);
    EXPECT_EQ(known->currentAccessToken(), QStringLiteral("new-access"));
    EXPECT_EQ(w.tokensKept(kAnn), QStringLiteral("new-access"));
    EXPECT_EQ(coreState(m).prefs().googleAccounts, TextList{kAnn});
    // A renewed sign-in is not a first read, so nothing is announced for it.
    EXPECT_TRUE(sourcesState(m).announceFirstRead.empty());
    EXPECT_FALSE(sourcesState(m).readingFirstInbox());
    EXPECT_FALSE(sourcesState(m).signingInToGoogle());
    EXPECT_EQ(w.passes, 1);

    // A sign-in that leaves the new authorisation without tokens never
    // wipes the working account's.
    w.signInWith([] { return GoogleAuth::SignInResult(std::nullopt); }, false);
    w.connect();
    EXPECT_EQ(known->currentAccessToken(), QStringLiteral("new-access"));
    EXPECT_EQ(w.tokensKept(kAnn), QStringLiteral("new-access"));
    EXPECT_EQ(sourcesState(m).googleAccounts().size(), 1u);
}

TEST(ConnectGoogle, OnlyTheLatestOfOverlappingSignInsReportsAndClearsTheFlag) {
    ConnectWorld w;
    AppModel& m = *w.model;
    // The first sign-in is still in the browser when the second starts; the
    // first fails after 10 seconds, the second goes through after 20.
    int started = 0;
    googleBrowserSignInForTesting(m) = [&](GoogleAuth& auth,
                                           std::optional<QString>) -> QCoro::Task<GoogleAuth::SignInResult> {
        // The counter makes the first call fail at 10 and the second succeed at 20 on the fake
        // clock, so the order of the endings doesn't depend on real time.
        const bool first = started++ == 0;
        QCoro::Task<bool> waiting = sleepFor(w.world.clock, first ? 10 : 20);
        co_await std::move(waiting);
        if (first) co_return declined();
        auth.setTokens(Tokens{QStringLiteral("new-access")});
        // Success without an ID token is a valid outcome: the tokens set just before are enough to
        // connect the account.
        co_return GoogleAuth::SignInResult(std::nullopt);
    };

    QCoro::Task<void> firstTry = google::connectGoogle(m, kAnn, false);
    QCoro::Task<void> secondTry = google::connectGoogle(m, kAnn, false);
    EXPECT_TRUE(sourcesState(m).signingInToGoogle());
    // Attempt 2 is now the latest. When attempt 1 ends it no longer matches, so it must leave the
    // error, the usage and the flag alone.
    EXPECT_EQ(sourcesState(m).googleSignInAttempt, 2);

    w.world.clock.advance(10);
    test::finish(std::move(firstTry));
    EXPECT_FALSE(listState(m).lastError());
    EXPECT_TRUE(w.usage(QStringLiteral("account_connect_failed")).empty());
    EXPECT_TRUE(sourcesState(m).signingInToGoogle());

    // The clock now stands at 20, which wakes the second sign-in. As the latest attempt, it clears
    // the flag.
    w.world.clock.advance(10);
    test::finish(std::move(secondTry));
    EXPECT_FALSE(sourcesState(m).signingInToGoogle());
    EXPECT_EQ(sourcesState(m).googleAccounts().size(), 1u);
}

// Connect pressed again while the browser sign-in waits: the browser gets a
// fresh sign-in, the earlier one's listener closes at once and ends quietly,
// and the fresh one connects the account.
TEST(ConnectGoogle, ASecondPressRestartsTheSignInAndClosesTheFirstListener) {
    ConnectWorld w;
    AppModel& m = *w.model;
    // Without the hook the real browser sign-in runs, with its own local listener and token
    // exchange.
    googleBrowserSignInForTesting(m) = nullptr;
    std::vector<QUrl> pages;
    const LinkHandler saved = linkHandler();
    // The page address is recorded instead of opened, and true reports it as opened. The test
    // later takes the redirect address and state from it.
    linkHandler() = [&](const QUrl& url) {
        pages.push_back(url);
        return true;
    };
    // The access token has to be "new-access", because the profile handler refuses any other.
    w.server.on("POST", test::kGoogleTokenPath,
                Reply::json(200, R"({"access_token":"new-access","refresh_token":"new-refresh","expires_in":3600})"));
    const auto query = [&](std::size_t n, const char* key) {
        return QUrlQuery(pages[n]).queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    };

    QCoro::Task<void> firstPress = google::connectGoogle(m, std::nullopt, false);
    // Waiting for the page makes sure the first sign-in is already waiting on the browser when the
    // second press comes.
    ASSERT_TRUE(test::spinUntil([&] { return pages.size() == 1; }));
    QCoro::Task<void> secondPress = google::connectGoogle(m, std::nullopt, false);
    ASSERT_TRUE(test::spinUntil([&] { return pages.size() == 2; }));
    // No reply was sent to the first listener, so this can finish only because the second press
    // ended it. The flag must stay set for the sign-in still waiting.
    test::finish(std::move(firstPress));
    EXPECT_TRUE(sourcesState(m).signingInToGoogle());
    EXPECT_FALSE(listState(m).lastError());
    EXPECT_TRUE(w.usage(QStringLiteral("account_connect_failed")).empty());
    QTcpSocket late;
    // The port comes from the first page's redirect address, so a refused connection shows that
    // this listener is gone.
    late.connectToHost(QHostAddress::LocalHost, quint16(QUrl(query(0, "redirect_uri")).port()));
    EXPECT_FALSE(late.waitForConnected(1000)) << "the first listener is closed";

    // The browser comes back to the second sign-in.
    const QUrl back(query(1, "redirect_uri"));
    QTcpSocket browser;
    browser.connectToHost(QHostAddress::LocalHost, quint16(back.port()));
    ASSERT_TRUE(browser.waitForConnected(1000));
    // This is the request a browser makes after consent. It carries the second page's state, which
    // ties the answer to that sign-in, and the code to exchange for tokens.
    browser.write("GET /?state=" + query(1, "state").toUtf8() + "&code=c2 HTTP/1.1\r\nHost: 127.0.0.1:" +
                  QByteArray::number(back.port()) + "\r\n\r\n");
    test::finish(std::move(secondPress));
    linkHandler() = saved;
    EXPECT_FALSE(sourcesState(m).signingInToGoogle());
    ASSERT_EQ(sourcesState(m).googleAccounts().size(), 1u);
    EXPECT_EQ(sourcesState(m).googleAccounts().front().email, kAnn);
}

TEST(ConnectGoogle, InDemoModeTheDemoEndsAndNoExtraPassStarts) {
    ConnectWorld w;
    AppModel& m = *w.model;
    // The fixture leaves demo mode off, so it is turned on here. Ending it starts a pass, and a
    // connect that also started its own would make the count 2.
    coreState(m).mutatePrefs([](Preferences& p) { p.demoMode = true; });

    w.connect();

    EXPECT_FALSE(coreState(m).prefs().demoMode);
    EXPECT_EQ(sourcesState(m).googleAccounts().size(), 1u);
    EXPECT_EQ(w.passes, 1); // the one the end of the demo starts
}

TEST(ConnectGoogle, TheServiceSignInFollowsOnlyTheServiceClientWithoutASession) {
    struct Case {
        const char* what;
        bool ownClient;
        bool alsoService;
        bool session;
        const char* route;
        const char* client;
        bool serviceSignIn;
    };
    // The ID token may go to the service only if that was asked for, the service's client was used
    // and no session is stored. The last three cases each break one of these.
    for (const Case& c : {
             Case{"service client, asked", false, true, false, "brenvix", "service.apps/service-secret",
                  true},
             Case{"service client, not asked", false, false, false, "brenvix", "service.apps/service-secret",
                  false},
             Case{"service client, session stored", false, true, true, "brenvix",
                  "service.apps/service-secret", false},
             Case{"own client, asked", true, true, false, "own_client", "own.apps/own-secret", false},
         }) {
        SCOPED_TRACE(c.what);
        ConnectWorld w;
        AppModel& m = *w.model;
        if (c.ownClient) w.useOwnClient();
        if (c.session)
            sourcesState(m).mutateSecrets(
                [](TextMap<QString>& s) { s[QString(Keychain::brenvixSession)] = "session"; });
        test::LogCapture log;

        w.connect(kAnn, c.alsoService);

        EXPECT_EQ(w.clientSeen, QString::fromLatin1(c.client));
        // The attempt is counted whenever the service sign-in is asked for, even with a stored
        // session or the user's own client, where no request follows.
        EXPECT_EQ(sourcesState(m).brenvixSignInAttempt, c.alsoService ? 1 : 0);
        ASSERT_EQ(w.usage(QStringLiteral("account_connected")).size(), 1u);
        EXPECT_EQ(w.usage(QStringLiteral("account_connected"))[0].properties,
                  props({{"service", "google"}, {"route", c.route}}));
        // The ID token went to the service, or nothing did.
        const auto asked = [&] { return w.server.count(QStringLiteral("/brenvix/api/session")) > 0; };
        // An expected request gets up to five seconds to arrive. Where none is expected the wait
        // must run out, so it is kept to 100 milliseconds.
        EXPECT_EQ(test::spinUntil(asked, c.serviceSignIn ? 5000 : 100), c.serviceSignIn);
        EXPECT_FALSE(log.all().contains(QStringLiteral("id-token"))); // no token in a log line
    }
}

TEST(ConnectGoogle, AFailedSignInIsReportedWithItsReason) {
    const QString invite =
        QStringLiteral("Brenvix is invite-only for now. Ask for an invite at invites@brenvix.app.");
    struct Case {
        const char* what;
        std::function<void(ConnectWorld&)> setUp;
        QString problem;
        const char* reason;
    };
    // A refusal has two messages: through the service's client it points to the invite, while
    // through the user's own client it is the plain error. The usage reason is "declined" for
    // both.
    const std::vector<Case> cases = {
        {"declined through the service's client", [](ConnectWorld& w) { w.signInWith(declined); }, invite,
         "declined"},
        {"declined through the user's client",
         [](ConnectWorld& w) {
             w.useOwnClient();
             w.signInWith(declined);
         },
         APIError::of(APIError::Kind::signInDeclined, QStringLiteral("Google")).description(), "declined"},
        {"timed out",
         [](ConnectWorld& w) {
             w.signInWith([] {
                 return GoogleAuth::SignInResult(
                     std::unexpected(APIError::of(APIError::Kind::timedOut, QStringLiteral("Google"))));
             });
         },
         QStringLiteral("Google didn't finish signing in. Try again."), "timed_out"},
        {"profile unreadable",
         [](ConnectWorld& w) { w.server.on("GET", kGmailProfilePath, Reply::json(502, "{}")); },
         QStringLiteral("Google is having trouble. Brenvix will try again shortly."), "other"},
        {"no Google client at all: the browser sign-in refuses",
         [](ConnectWorld& w) {
             sourcesState(*w.model).brenvixClient = std::nullopt;
             // The fixture's hook would succeed without looking at the client, so it is removed to
             // reach the sign-in that refuses.
             googleBrowserSignInForTesting(*w.model) = nullptr;
         },
         QStringLiteral("Add your Google OAuth client ID and secret in Settings."), "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConnectWorld w;
        AppModel& m = *w.model;
        // The case is applied after the fixture's constructor, so its sign-in or profile reply
        // replaces the working one.
        c.setUp(w);

        w.connect();

        EXPECT_EQ(listState(m).lastError(), c.problem);
        EXPECT_EQ(listState(m).lastErrorSource, (ErrorSource{ErrorSource::Kind::googleSignIn, {}}));
        ASSERT_EQ(w.usage(QStringLiteral("account_connect_failed")).size(), 1u);
        EXPECT_EQ(w.usage(QStringLiteral("account_connect_failed"))[0].properties,
                  props({{"service", "google"}, {"reason", c.reason}}));
        EXPECT_TRUE(w.usage(QStringLiteral("account_connected")).empty());
        EXPECT_FALSE(sourcesState(m).signingInToGoogle());
        EXPECT_TRUE(sourcesState(m).googleAccounts().empty());
        // In most cases tokens had been handed over before the failure, so this checks that a
        // failed connect leaves none under the address.
        EXPECT_EQ(w.tokensKept(kAnn), QString());
        EXPECT_EQ(w.passes, 0);
    }
}

TEST(ConnectGoogle, WithoutTheDataSharingAgreementNothingHappens) {
    ConnectWorld w;
    AppModel& m = *w.model;
    coreState(m).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = std::nullopt; });

    // The service sign-in is asked for as well, so that both attempt counters show the agreement
    // is checked before anything is counted.
    w.connect(kAnn, true);

    EXPECT_EQ(w.signIns, 0);
    EXPECT_EQ(sourcesState(m).googleSignInAttempt, 0);
    EXPECT_EQ(sourcesState(m).brenvixSignInAttempt, 0);
    EXPECT_FALSE(sourcesState(m).signingInToGoogle());
    EXPECT_TRUE(usageTracked(m).empty());
    EXPECT_TRUE(sourcesState(m).googleAccounts().empty());
    EXPECT_FALSE(listState(m).lastError());
}

TEST(ConnectGoogle, TheClientIsTheOneTypedIntoTheSettingsElseTheServices) {
    ConnectWorld w;
    AppModel& m = *w.model;
    EXPECT_EQ(google::googleOAuthClient(m)->id, kServiceClient.id);
    w.useOwnClient();
    const std::optional<GoogleOAuthClient> own = google::googleOAuthClient(m);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->id, QStringLiteral("own.apps"));
    EXPECT_EQ(own->secret, QStringLiteral("own-secret"));
    // A typed identifier without its secret is still the client to use.
    sourcesState(m).mutateSecrets([](TextMap<QString>& s) { s.clear(); });
    // The secret is empty and not the service's: identifier and secret are taken from one client
    // and not mixed.
    EXPECT_EQ(google::googleOAuthClient(m)->secret, QString());
    coreState(m).mutatePrefs([](Preferences& p) { p.googleClientID = QStringLiteral(" "); });
    // A blank identifier counts as not typed, and with the service's client gone too there is no
    // client to return.
    sourcesState(m).brenvixClient = std::nullopt;
    EXPECT_FALSE(google::googleOAuthClient(m));
}

TEST(ConnectGoogle, AConnectedAccountRemovedHereIsRevokedAndItsItemDeleted) {
    ConnectWorld w;
    AppModel& m = *w.model;
    w.connect();
    ASSERT_EQ(sourcesState(m).googleAccounts().size(), 1u);
    // Holding the authorisation keeps it alive after the account leaves the list, so its emptied
    // tokens can be checked.
    const std::shared_ptr<GoogleAuth> auth = sourcesState(m).googleAccounts()[0].auth;
    w.server.on("POST", kGoogleRevokePath, Reply::json(200, "{}"));

    test::finish(google::removeGoogleAccount(m, kAnn, true));

    ASSERT_EQ(w.server.count(kGoogleRevokePath), 1);
    // The refresh token is the one sent for revoking, not the access token.
    EXPECT_EQ(w.server.requests().back().body, "token=new-refresh");
    EXPECT_FALSE(listState(m).lastError()); // Google took the access back
    EXPECT_FALSE(auth->tokens());
    // The key stays while the tokens go, so the authorisation still names the item that was
    // deleted.
    EXPECT_EQ(auth->secretKey(), QStringLiteral("google_tokens:ann@x.com"));
    EXPECT_EQ(w.tokensKept(kAnn), QString());
    EXPECT_FALSE(w.store.items().contains(QStringLiteral("google_tokens:ann@x.com")));
    EXPECT_TRUE(sourcesState(m).googleAccounts().empty());
}

} // namespace
} // namespace brx

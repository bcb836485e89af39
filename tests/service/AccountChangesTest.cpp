// Changes to the service account: the calls on its identities and
// connections, this computer's connections report, adding and removing sign-in
// identities, signing out the other computers and forgetting the kept
// credentials (both retried until the service takes them).

#include "connectors/KeepConnections.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "google/GoogleConnect.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "model/SyncState.h"
#include "model/records/BrenvixAccount.h"
#include "model/records/GoogleAccount.h"
#include "service/AccountConnections.h"
#include "service/GoogleAuth.h"
#include "service/GraphDevice.h"
#include "service/PendingAccountChanges.h"
#include "service/ServiceSession.h"
#include "service/SignInIdentities.h"
#include "service/SlackWorkspaceLabel.h"
#include "slack/SlackClient.h"

#include "tests/service/ServiceFake.h"
#include "tests/support/Async.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// Runs the account calls against a fake HTTP server and checks both sides: the requests that went
// out, and the notes, problems and pending changes the model holds afterwards. The first two tests
// need no model; the others share a fixture that writes the session, Google accounts and held
// account straight into the model. A reply stays registered for its method and path until another
// replaces it, so tests swap replies between calls to turn a failure into a success. Request
// counts add up until they are cleared, so many expected numbers are running totals and depend on
// the order of the steps.
const QString kMe = QStringLiteral("/brenvix/api/me");
const QString kConnections = QStringLiteral("/brenvix/api/connections");
const QString kIdentities = QStringLiteral("/brenvix/api/identities");
const QString kSession = QStringLiteral("/brenvix/api/session");
const QString kVault = QStringLiteral("/brenvix/api/vault");
// Accounts connected through this client can be added as sign-in identities; the adding test uses
// another client id to show the refusal.
const GoogleOAuthClient kServiceClient{QStringLiteral("service.apps"), QStringLiteral("s")};

// Calls the client directly, without a model, to fix the form of each request and the meaning of
// each answer.
TEST(AccountCalls, IdentitiesAndConnectionsGoAsTheServiceReadsThem) {
    test::ServiceFake fake;
    // One handler gives three answers, chosen by the idToken in the JSON body. That also proves
    // the token travels under this name, since a token sent elsewhere would get the 200.
    fake.on("POST", QStringLiteral("api/identities"), [](const FakeHttpServer::Request& r) {
        return r.json().value("idToken").toString() == u"taken" ? Reply::json(409, R"({"error":"taken"})")
               : r.json().value("idToken").toString() == u"bad" ? Reply::json(401, "{}")
                                                                : Reply::json(200, "{}");
    });
    // The boolean in a successful result means "taken by another account": a 200 gives false and a
    // 409 gives true. Neither is an error, so callers must look at the value and not just at
    // whether there is one.
    EXPECT_EQ(test::finish(fake.client.addIdentity(fake.http, QStringLiteral("ok"), QStringLiteral("T"))),
              false);
    EXPECT_EQ(test::finish(fake.client.addIdentity(fake.http, QStringLiteral("taken"), QStringLiteral("T"))),
              true);
    const auto refused =
        test::finish(fake.client.addIdentity(fake.http, QStringLiteral("bad"), QStringLiteral("T")));
    // This asks whether the result holds a value at all, not whether that value is false. It has
    // to stop the test here, because the next line reads the error.
    ASSERT_FALSE(refused);
    EXPECT_TRUE(isHttpError(refused.error(), QStringLiteral("Brenvix"), 401));

    // A "+" address arrives as it is, the only query item, with no body.
    fake.on("DELETE", QStringLiteral("api/identities"), Reply::json(200, "{}"));
    EXPECT_TRUE(test::finish(
        fake.client.removeIdentity(fake.http, QStringLiteral("a+b@x.com"), QStringLiteral("T"))));
    // Read fully decoded, so a percent-encoded plus sign compares equal to the plain address.
    EXPECT_EQ(fake.last().query.queryItemValue(QStringLiteral("email"), QUrl::FullyDecoded), u"a+b@x.com");
    EXPECT_EQ(fake.last().query.queryItems().size(), 1);
    EXPECT_TRUE(fake.last().body.isEmpty());

    // An empty list must still be sent, as that is how the service learns that this computer has
    // no connections left.
    fake.on("PUT", QStringLiteral("api/connections"), Reply::json(200, "{}"));
    EXPECT_TRUE(test::finish(
        fake.client.reportConnections(fake.http, {}, QStringLiteral("DEV"), QStringLiteral("T"))));
    EXPECT_EQ(fake.last().json().value("deviceId").toString(), u"DEV");
    // Checked apart from the emptiness below, because toArray() gives an empty array for an absent
    // value too.
    EXPECT_TRUE(fake.last().json().value("connections").isArray());
    EXPECT_TRUE(fake.last().json().value("connections").toArray().isEmpty());

    // A 2xx answer that is not JSON fails each call.
    fake.on("PUT", QStringLiteral("api/connections"), Reply::json(200, "<html>"));
    EXPECT_FALSE(test::finish(
        fake.client.reportConnections(fake.http, {}, QStringLiteral("DEV"), QStringLiteral("T"))));
    // Signing out the others takes any 2xx; the scope is part of the path.
    fake.on("DELETE", QStringLiteral("api/session"), Reply::json(204, ""));
    // The 204 has an empty body, which would not pass as JSON, so this call must look at the
    // status alone.
    EXPECT_TRUE(test::finish(fake.client.signOutOthers(fake.http, QStringLiteral("T"))));
    EXPECT_EQ(fake.last().query.queryItemValue(QStringLiteral("scope")), u"others");
}

// The label is the host up to its first dot, so acme.slack.com gives acme. Text without a usable
// host falls back to the plain name, so a row is never left without a label.
TEST(SlackLabel, TheFirstPartOfTheHost) {
    EXPECT_EQ(connectors::slackWorkspaceLabel(QStringLiteral("https://acme.slack.com/")), u"acme");
    EXPECT_EQ(connectors::slackWorkspaceLabel(QStringLiteral("not a url")), u"Slack");
    EXPECT_EQ(connectors::slackWorkspaceLabel(QString()), u"Slack");
}

// A served model with no session, no held account and no connected sources. Each test adds just
// the parts it needs, which lets it also check what happens without them.
struct Account : ::testing::Test {
    test::ServedModelWithSecrets w;
    // Bound to the model inside w, so w has to be declared first.
    AppModel& model = *w.model;

    Account() {
        // Reports are not sent in demo mode, so it has to be off before a test can count them.
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        sourcesState(model).brenvixClient = kServiceClient;
    }
    // Writes both parts of a session: the renewal record, tied to account "acc" and dated 3600
    // past the fake clock, and the access token. A different access value stands for a new sign-in
    // to the same account.
    void storeSession(const QString& access = QStringLiteral("A1")) {
        service::saveBrenvixRenewal(
            model, {QStringLiteral("R"), w.world.clock.now() + 3600, QStringLiteral("acc"), {}});
        saveSecret(model, access, Keychain::brenvixSession);
    }
    // Adds a connected Google account with its tokens already in place, so no sign-in has to run.
    // The address is stored in the case given, which lets tests see where it is lower-cased.
    void connectGoogle(const QString& email, const GoogleOAuthClient& client = kServiceClient) {
        std::shared_ptr<GoogleAuth> auth = google::makeGoogleAuth(model);
        auth->clientID = client.id;
        auth->clientSecret = client.secret;
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("g"), QStringLiteral("g-refresh")});
        GoogleAccount account;
        account.auth = auth;
        account.email = email;
        // The lambda refers to the local account, so it relies on being run before this call
        // returns.
        sourcesState(model).mutateGoogleAccounts(
            [&](std::vector<GoogleAccount>& all) { all.push_back(account); });
    }
    void holdAccount(std::vector<QString> signIns) {
        BrenvixAccount account;
        account.id = QStringLiteral("acc");
        account.email = signIns.empty() ? QStringLiteral("a@x.com") : signIns.front();
        std::vector<BrenvixAccount::SignIn> list;
        for (const QString& e : signIns)
            list.push_back({QStringLiteral("google"), e});
        account.signIns = list;
        sourcesState(model).setBrenvixAccount(account);
    }
    std::optional<QString> note() const { return sourcesState(model).brenvixSignInNote(); }
    // Counts the requests that arrived, whatever their answer, so a report answered with a 500
    // counts as well.
    int reports() const { return w.server.count(kConnections); }
    // The last report's body: other requests of the account may come after it.
    QJsonObject lastReport() const {
        // Kept in one local so that both reverse iterators belong to the same list.
        const auto requests = w.server.requests();
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->path == kConnections) return it->json();
        // Without a report the body is empty, so a check on its values fails instead of crashing.
        return {};
    }
    // Waits for the call to end and drops its result. Whether anything is sent is decided inside
    // the call, so tests judge it by the request count.
    void report() { test::finish(service::reportBrenvixConnections(model)); }
};

// First checks the list itself, then each reason to send or hold back a report. The count runs 0,
// 0, 2, 3, 4, 5.
TEST_F(Account, ThisMacsConnectionsAreReportedWhenTheyChange) {
    connectGoogle(QStringLiteral("Zed@x.com"));
    connectGoogle(QStringLiteral("amy@x.com"));
    sourcesState(model).slackIdentity = SlackClient::Identity{QStringLiteral("U1"), QStringLiteral("T1"),
                                                              QStringLiteral("https://acme.slack.com/")};
    saveSecret(model, QStringLiteral("gh"), Keychain::githubToken);
    saveSecret(model, QStringLiteral("lin"), Keychain::linearApiKey);
    dayState(model).setGranolaConnected(true);
    // The list is ordered by provider and then by id, not by the order of connecting: Zed was
    // connected first but comes after amy. Google addresses are lower-cased, and the Slack id puts
    // the workspace before the user, T1:U1, although the identity above names the user first.
    const std::vector<ConnectionReport> expected = {
        {QStringLiteral("github"), QStringLiteral("github"), QStringLiteral("GitHub")},
        {QStringLiteral("google"), QStringLiteral("amy@x.com"), QStringLiteral("amy@x.com")},
        {QStringLiteral("google"), QStringLiteral("zed@x.com"), QStringLiteral("zed@x.com")},
        {QStringLiteral("granola"), QStringLiteral("granola"), QStringLiteral("Granola")},
        {QStringLiteral("linear"), QStringLiteral("linear"), QStringLiteral("Linear")},
        {QStringLiteral("slack"), QStringLiteral("T1:U1"), QStringLiteral("acme")},
    };
    EXPECT_EQ(service::brenvixConnectionReports(model), expected);

    // With a failing answer in place, a report that goes out is not remembered as delivered, which
    // the repeat below depends on.
    w.server.on("PUT", kConnections, Reply::json(500, "{}"));
    report(); // no renewal record: nothing
    EXPECT_EQ(reports(), 0);
    storeSession();
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    report(); // demo mode: nothing
    EXPECT_EQ(reports(), 0);
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    report(); // fails: sent again next time
    report();
    // Both calls were sent although the list was the same, because a failed report must not count
    // as known to the service.
    EXPECT_EQ(reports(), 2);
    w.server.on("PUT", kConnections, Reply::json(200, "{}"));
    report();
    report(); // unchanged: nothing
    // The third request was taken, so the fourth call found nothing new and stayed silent.
    EXPECT_EQ(reports(), 3);
    EXPECT_EQ(lastReport().value("deviceId").toString(), service::graphDevice(model));
    EXPECT_EQ(lastReport().value("connections").toArray().size(), 6);
    // An empty secret counts as no connection, so the list goes from six entries to five.
    saveSecret(model, QString(), Keychain::githubToken);
    report(); // one gone: the shorter list
    EXPECT_EQ(reports(), 4);
    EXPECT_EQ(lastReport().value("connections").toArray().size(), 5);
    // What was reported is remembered for one account only. The five connections are unchanged,
    // yet the new account has not been told of them.
    service::useBrenvixAccountID(model, QStringLiteral("another"));
    report(); // another account: sent again
    EXPECT_EQ(reports(), 5);
}

// A report still on its way when the account changes or the session is
// forgotten stood for the old one: the new account is told in the next cycle.
TEST_F(Account, AReportOvertakenByAnAccountChangeIsSentAgain) {
    connectGoogle(QStringLiteral("a@x.com"));
    storeSession();
    // Settles on "acc" first, so that the switch to "another" below is a real change of account.
    service::useBrenvixAccountID(model, QStringLiteral("acc"));
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"another account", [&] { service::useBrenvixAccountID(model, QStringLiteral("another")); }},
        {"signed out and in again",
         [&] {
             service::forgetBrenvixSession(model);
             // A session exists again by the time the answer arrives, and for the same account id.
             // Checking only that somebody is signed in would not notice that the report belongs
             // to the earlier session.
             storeSession(QStringLiteral("A2"));
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        w.server.clearRequests();
        // Drops what the previous case recorded, or this case's first report could be skipped as
        // unchanged.
        sourcesState(model).brenvixConnectionsReported = std::nullopt;
        // The change runs inside the handler, after the request arrived and before its answer, so
        // the report is certain to be under way. The loop's binding is copied by name because
        // C++17 does not let a lambda capture a structured binding directly.
        w.server.on("PUT", kConnections, [&, change = change](const FakeHttpServer::Request&) {
            change();
            return Reply::json(200, "{}");
        });
        report();
        // The answer was a 200, yet nothing may be recorded, or the new session's report would be
        // held back.
        EXPECT_FALSE(sourcesState(model).brenvixConnectionsReported);
        w.server.on("PUT", kConnections, Reply::json(200, "{}"));
        report();
        report();
        // One overtaken report and one good one; the last call finds the good one recorded and
        // sends nothing.
        EXPECT_EQ(reports(), 2);
    }
}

TEST_F(Account, OtherMacsConnectionsAreThoseThisMacLacks) {
    connectGoogle(QStringLiteral("a@x.com"));
    const QString here = service::graphDevice(model);
    BrenvixAccount account;
    // Five entries come down to two. An entry is dropped when it carries this computer's id, when
    // the same provider and id are connected here, or when an earlier entry already had both.
    // GitHub stays because no token for it is stored here.
    account.connections = std::vector<BrenvixAccount::Connection>{
        {QStringLiteral("slack"), QStringLiteral("T:U"), QStringLiteral("acme"), here},         // this Mac's
        {QStringLiteral("google"), QStringLiteral("a@x.com"), QStringLiteral("a@x.com"), "M2"}, // also here
        {QStringLiteral("notion"), QStringLiteral("n"), QStringLiteral("Notes"), "M2"},
        {QStringLiteral("github"), QStringLiteral("github"), QStringLiteral("GitHub"), "M2"},
        {QStringLiteral("notion"), QStringLiteral("n"), QStringLiteral("Notes"), "M3"}, // a second copy
    };
    sourcesState(model).setBrenvixAccount(account);
    const std::vector<BrenvixAccount::Connection> found = service::connectionsFromOtherMacs(model);
    // Stops the test if the size is wrong, since the lines below index into the list.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].provider, u"notion");
    // Of the two equal Notion entries the first is kept, so the device is M2 and not M3.
    EXPECT_EQ(found[0].deviceId, u"M2");
    EXPECT_EQ(found[1].provider, u"github");
}

TEST_F(Account, AddingAndRemovingIdentitiesEndWithOneSentence) {
    connectGoogle(QStringLiteral("B@x.com"));
    // The secret is the same as the service client's, so the client id alone tells the two apart.
    connectGoogle(QStringLiteral("own@x.com"), {QStringLiteral("own.apps"), QStringLiteral("s")});
    connectGoogle(QStringLiteral("a@x.com"));
    holdAccount({QStringLiteral("A@x.com")});
    EXPECT_EQ(service::addableSignInIdentities(model), (TextList{"b@x.com", "own@x.com"}));

    // Adding first gets an ID token from Google; this reply supplies it, so that the outcome
    // depends on the service's answer.
    w.server.on("POST", test::kGoogleTokenPath, Reply::json(200, R"({"access_token":"g","expires_in":3600,"id_token":"ID"})"));
    w.server.on("GET", kMe,
                Reply::json(200, R"({"id":"acc","email":"a@x.com","usage":{"sort":1,"draft":0},)"
                                 R"("limits":{"sort":2,"draft":3}})"));
    // Here requests counts the calls to the identities path. Zero means the attempt ended before
    // the service was asked.
    struct Case {
        const char* what;
        bool session;
        QString address;
        Reply answer;
        QString note;
        int requests;
    };
    // The success stands last because the count of account reads after the loop covers just the
    // final case, the requests being cleared at the start of each one.
    const std::vector<Case> cases = {
        {"no renewal record", false, QStringLiteral("B@x.com"), Reply::json(200, "{}"),
         QStringLiteral("Couldn't add B@x.com. Reconnect it, then try again."), 0},
        {"the user's own client", true, QStringLiteral("own@x.com"), Reply::json(200, "{}"),
         QStringLiteral("Couldn't add own@x.com. Reconnect it, then try again."), 0},
        {"taken", true, QStringLiteral("B@x.com"), Reply::json(409, "{}"),
         QStringLiteral("B@x.com already signs in to another Brenvix account."), 1},
        {"any other failure", true, QStringLiteral("B@x.com"), Reply::json(500, "{}"),
         QStringLiteral("Couldn't reach api.brenvix.app. Try again when you're online."), 1},
        {"added", true, QStringLiteral("B@x.com"), Reply::json(200, "{}"),
         QStringLiteral("B@x.com signs in to your Brenvix account now."), 1},
    };
    for (const Case& c : cases) {
        w.server.clearRequests();
        if (c.session)
            storeSession();
        else
            service::forgetBrenvixSession(model);
        w.server.on("POST", kIdentities, c.answer);
        test::finish(service::addSignInIdentity(model, c.address));
        EXPECT_EQ(note(), c.note) << c.what;
        EXPECT_EQ(w.server.count(kIdentities), c.requests) << c.what;
    }
    EXPECT_EQ(w.server.count(kMe), 1); // the account read again after the addition

    // The last identity is never removed.
    w.server.clearRequests();
    test::finish(service::removeSignInIdentity(model, QStringLiteral("a@x.com")));
    // The note left by the addition is gone although nothing was sent, so the call clears an old
    // note even when it goes no further.
    EXPECT_FALSE(note());
    EXPECT_TRUE(w.server.requests().empty());
    // With two sign-ins held the removal is allowed to reach the service.
    holdAccount({QStringLiteral("a@x.com"), QStringLiteral("b@x.com")});
    w.server.on("DELETE", kIdentities, Reply::json(500, "{}"));
    test::finish(service::removeSignInIdentity(model, QStringLiteral("b@x.com")));
    EXPECT_EQ(note(), u"Couldn't change that. Try again when you're online.");
    w.server.on("DELETE", kIdentities, Reply::json(200, "{}"));
    // The failed attempt left both sign-ins in the held account; with one left, this second try
    // would not be sent at all.
    test::finish(service::removeSignInIdentity(model, QStringLiteral("b@x.com")));
    EXPECT_EQ(note(), u"b@x.com no longer signs in to your Brenvix account.");
}

// The service reads the whole request, then closes the connection
// unanswered: each change went out once, the account read back says whether
// it was taken where it can, and the user is told what is known.
TEST_F(Account, AChangeWhoseAnswerNeverCameIsReadBackBeforeTheUserIsTold) {
    connectGoogle(QStringLiteral("B@x.com"));
    w.server.on("POST", test::kGoogleTokenPath,
                Reply::json(200, R"({"access_token":"g","expires_in":3600,"id_token":"ID"})"));
    // The extra text goes in just before the closing brace, so it must be empty or begin with a
    // comma.
    const auto account = [](const QByteArray& more) {
        return Reply::json(200, R"({"id":"acc","email":"a@x.com","usage":{"sort":1,"draft":0},)"
                                R"("limits":{"sort":2,"draft":3})" +
                                    more + "}");
    };
    const QByteArray one = R"(,"signIns":[{"provider":"google","email":"a@x.com"}])";
    const QByteArray both =
        R"(,"signIns":[{"provider":"google","email":"a@x.com"},{"provider":"google","email":"b@x.com"}])";
    // The argument is a bare JSON literal, true or false, for the second device. The first is this
    // computer and stays signed in, so it must not count as another one still signed in.
    const auto devices = [](const char* otherSignedIn) {
        const QByteArray seen = R"("lastSeenAt":"2025-03-04T09:15:30Z")";
        return R"(,"devices":[{"id":"d1","name":"Desk","platform":"mac",)" + seen +
               R"(,"signedIn":true,"current":true},{"id":"d2","name":"Old","platform":"mac",)" + seen +
               R"(,"signedIn":)" + otherSignedIn + R"(,"current":false}])";
    };
    enum class Change { add, remove, signOut, eraseVault };
    // The pending field matters for signing out and erasing only; the identity changes leave the
    // loop before it is read.
    struct Case {
        const char* what;
        Change change;
        Reply readBack;
        std::optional<QString> told; // the note, or for a pending change the problem
        bool pending;
    };
    const QString unknown = QStringLiteral("Brenvix's server didn't answer, so ");
    // Each identity change meets three readings: the address listed, not listed, and no reading at
    // all, where the text may claim neither outcome. An account that reads well still says nothing
    // about the kept credentials, so erasing them stays pending.
    const std::vector<Case> cases = {
        {"added", Change::add, account(both), QStringLiteral("B@x.com signs in to your Brenvix account now."),
         false},
        {"not added", Change::add, account(one), QStringLiteral("Couldn't add B@x.com. Try again in a moment."),
         false},
        {"maybe added", Change::add, Reply::json(500, "{}"),
         unknown + "B@x.com may already sign in to your Brenvix account. Check again in a moment.", false},
        {"removed", Change::remove, account(one),
         QStringLiteral("b@x.com no longer signs in to your Brenvix account."), false},
        {"not removed", Change::remove, account(both),
         QStringLiteral("Couldn't change that. Try again in a moment."), false},
        {"maybe removed", Change::remove, Reply::json(500, "{}"),
         unknown + "b@x.com may no longer sign in to your Brenvix account. Check again in a moment.", false},
        {"others signed out", Change::signOut, account(devices("false")), std::nullopt, false},
        {"another still signed in", Change::signOut, account(devices("true")),
         service::unansweredChangeText(service::PendingAccountChange::signOutOthers), true},
        {"kept connections maybe forgotten", Change::eraseVault, account({}),
         service::unansweredChangeText(service::PendingAccountChange::eraseVault), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeSession();
        // Two sign-ins, so that a removal is not refused as the last one; the addition narrows
        // this to one.
        holdAccount({QStringLiteral("a@x.com"), QStringLiteral("b@x.com")});
        // Clears what an earlier case left waiting, so the pending state checked below comes from
        // this case alone.
        service::setPending(model, service::PendingAccountChange::signOutOthers, false);
        service::setPending(model, service::PendingAccountChange::eraseVault, false);
        w.server.clearRequests();
        w.server.on("GET", kMe, c.readBack);
        QString path = kIdentities;
        switch (c.change) {
        case Change::add:
            holdAccount({QStringLiteral("a@x.com")});
            w.server.on("POST", path, Reply::close());
            test::finish(service::addSignInIdentity(model, QStringLiteral("B@x.com")));
            break;
        case Change::remove:
            w.server.on("DELETE", path, Reply::close());
            test::finish(service::removeSignInIdentity(model, QStringLiteral("b@x.com")));
            break;
        case Change::signOut:
            path = kSession;
            w.server.on("DELETE", path, Reply::close());
            test::finish(service::signOutOtherMacs(model));
            break;
        case Change::eraseVault:
            path = kVault;
            w.server.on("DELETE", path, Reply::close());
            test::finish(connectors::setKeepsConnections(model, false));
            break;
        }
        // Exactly one request: the service may already have acted on it, so the change is not
        // simply sent again within the same call.
        EXPECT_EQ(w.server.count(path), 1);
        // Identity changes speak through the note by the sign-ins, the two others through the
        // model's current problem.
        if (c.change == Change::add || c.change == Change::remove) {
            EXPECT_EQ(note(), c.told);
            continue;
        }
        const service::PendingAccountChange change = c.change == Change::signOut
                                                         ? service::PendingAccountChange::signOutOthers
                                                         : service::PendingAccountChange::eraseVault;
        EXPECT_EQ(service::isPending(model, change), c.pending);
        // An unanswered change has its own text, because the usual one for a pending change speaks
        // for a service that did answer.
        EXPECT_EQ(currentProblem(model), c.told);
    }
}

// Follows one pending change through failure, retry, success and a change of account. The session
// path is counted as a running total: 1, 2, 3, 3, 4, 4.
TEST_F(Account, SigningOutOtherMacsThatFailsIsToldAndTriedAgain) {
    // The account read fails throughout, which shows that the pending state does not depend on it.
    w.server.on("GET", kMe, Reply::json(500, "{}"));
    // No session: nothing is sent.
    test::finish(service::signOutOtherMacs(model));
    EXPECT_TRUE(w.server.requests().empty());

    storeSession();
    w.server.on("DELETE", kSession, Reply::json(503, "{}"));
    test::finish(service::signOutOtherMacs(model));
    EXPECT_EQ(w.server.count(kMe), 1); // the account is read again in any case
    EXPECT_TRUE(service::isPending(model, service::PendingAccountChange::signOutOthers));
    EXPECT_EQ(currentProblem(model),
              service::pendingChangeText(service::PendingAccountChange::signOutOthers));

    // The sync cycle sends it again; once taken, nothing is pending.
    test::finish(service::retryPendingAccountChanges(model));
    // The first attempt and one retry. A retry that fails leaves the change pending for the next
    // cycle.
    EXPECT_EQ(w.server.count(kSession), 2);
    EXPECT_TRUE(service::isPending(model, service::PendingAccountChange::signOutOthers));
    w.server.on("DELETE", kSession, Reply::json(200, "{}"));
    test::finish(service::retryPendingAccountChanges(model));
    EXPECT_FALSE(service::isPending(model, service::PendingAccountChange::signOutOthers));
    // One more request follows the sign-out, so it is the last but one in the list.
    EXPECT_EQ(
        w.server.requests().at(w.server.requests().size() - 2).query.queryItemValue(QStringLiteral("scope")),
        u"others");
    test::finish(service::retryPendingAccountChanges(model));
    // With nothing pending the retry sends nothing, so the total stays at three.
    EXPECT_EQ(w.server.count(kSession), 3);

    // Never sent to another account signed in meanwhile.
    w.server.on("DELETE", kSession, Reply::json(503, "{}"));
    test::finish(service::signOutOtherMacs(model));
    EXPECT_TRUE(service::isPending(model, service::PendingAccountChange::signOutOthers));
    // Replaces the renewal record with one for account "other" while the sign-out for "acc" still
    // waits.
    service::saveBrenvixRenewal(model, {QStringLiteral("R"), w.world.clock.now() + 3600, QStringLiteral("other"), {}});
    test::finish(service::retryPendingAccountChanges(model));
    EXPECT_EQ(w.server.count(kSession), 4);
    // The change is dropped and not just held back, so it cannot go out later for the wrong
    // account.
    EXPECT_FALSE(service::isPending(model, service::PendingAccountChange::signOutOthers));
}

TEST_F(Account, TurningKeepingOffForgetsTheKeptCredentialsOrKeepsAsking) {
    storeSession();
    w.server.on("DELETE", kVault, Reply::json(503, "{}"));
    // Any set time will do; it is here to show that turning the setting off clears it.
    syncState(model).connectionsSyncedAt = Timestamp{5};
    test::finish(connectors::setKeepsConnections(model, false));
    // The choice takes effect on this computer at once, even though the service refused to erase;
    // only the erasing is left to retry.
    EXPECT_FALSE(coreState(model).prefs().keepsConnections);
    EXPECT_FALSE(syncState(model).connectionsSyncedAt);
    EXPECT_EQ(w.server.count(kVault), 1);
    // No account read follows this request, unlike the sign-out, so it is the last one in the
    // list.
    EXPECT_EQ(w.server.requests().back().query.queryItemValue(QStringLiteral("all")), u"true");
    EXPECT_TRUE(service::isPending(model, service::PendingAccountChange::eraseVault));
    EXPECT_EQ(currentProblem(model), service::pendingChangeText(service::PendingAccountChange::eraseVault));

    w.server.on("DELETE", kVault, Reply::json(200, "{}"));
    test::finish(service::retryPendingAccountChanges(model));
    EXPECT_EQ(w.server.count(kVault), 2);
    EXPECT_FALSE(service::isPending(model, service::PendingAccountChange::eraseVault));

    // Without a session there is nothing to forget in an account.
    service::forgetBrenvixSession(model);
    test::finish(connectors::setKeepsConnections(model, false));
    // The total is still two from above, and nothing is left pending that a later sign-in could
    // send to its account.
    EXPECT_EQ(w.server.count(kVault), 2);
    EXPECT_FALSE(service::isPending(model, service::PendingAccountChange::eraseVault));
}

} // namespace
} // namespace brx

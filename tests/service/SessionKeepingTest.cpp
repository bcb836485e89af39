// The session kept on the app model: renewal (one at a time), lapse,
// upgrade, adoption, forgetting, and deleting the account.

#include "foundation/Timestamp.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesTypes.h"
#include "model/records/PeopleBook.h"
#include "service/ServiceSession.h"
#include "service/SessionCheck.h"
#include "service/BrenvixSignIn.h"

#include "foundation/Keychain.h"
#include "platform/SecretStore.h"
#include "model/records/GoogleAccount.h"
#include "service/GoogleAuth.h"
#include "google/GoogleConnect.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/BrenvixAccount.h"
#include "service/GraphDevice.h"
#include "service/HostedAI.h"

#include "model/OwnedModel.h"
#include "tests/support/Async.h"
#include "tests/support/HeldSecretStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "tests/support/StoredRenewal.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;

const QString kRefresh = QStringLiteral("/brenvix/api/session/refresh");
const QByteArray kRenewed =
    R"({"accessToken":"ACCESS-NEW","refreshToken":"REFRESH-NEW","expiresAt":1800000000,"account":{"id":"acc","email":"New@x.com"}})";

// A stored session of `w` whose access token runs out `left` seconds from now.
void storeSessionOf(test::ServedModel& w, double left, const QString& account = QStringLiteral("acc"),
                    std::vector<QString> emails = {QStringLiteral("a@x.com")}) {
    BrenvixSession::Renewal r;
    r.refreshToken = QStringLiteral("REFRESH-OLD");
    r.expiresAt = w.world.clock.now() + left;
    r.accountID = account;
    r.signInEmails = std::move(emails);
    service::saveBrenvixRenewal(*w.model, r);
    saveSecret(*w.model, QStringLiteral("ACCESS-OLD"), Keychain::brenvixSession);
}

// The stored session and its renewal unknown, as when the keyring could not
// give them at the start; the service renews the session and gives its
// account.
void sessionUnknownAtStart(test::ServedModel& w) {
    for (const QLatin1StringView name : {Keychain::brenvixSession, Keychain::brenvixRenewal}) {
        unavailableSecrets(*w.model).insert(QString(name));
        sourcesState(*w.model).mutateSecrets([&](TextMap<QString>& all) { all.erase(QString(name)); });
    }
    w.server.on("POST", kRefresh, FakeHttpServer::Reply::json(200, kRenewed));
    w.server.on("GET", QStringLiteral("/brenvix/api/me"),
                FakeHttpServer::Reply::json(200, R"({"email":"new@x.com","usage":{"sort":1,"draft":0},"limits":{"sort":2,"draft":3}})"));
}

struct Keeping : ::testing::Test {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;

    // A stored session whose access token runs out `left` seconds from now.
    void storeSession(double left, const QString& account = QStringLiteral("acc"),
                      std::vector<QString> emails = {QStringLiteral("a@x.com")}) {
        storeSessionOf(w, left, account, std::move(emails));
    }
    std::optional<BrenvixSession::Renewal> renewal() const { return BrenvixSession::Renewal::loadStored(model); }
    void renew() { test::finish(service::renewBrenvixSession(model)); }
    // A Google account of this computer, connected with `client`; the
    // service's own client is "service-client".
    void connectGoogle(const QString& email, const QString& client) {
        std::shared_ptr<GoogleAuth> auth = google::makeGoogleAuth(model);
        auth->clientID = client;
        auth->clientSecret = QStringLiteral("secret");
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("g-access"), QStringLiteral("g-refresh")});
        GoogleAccount account;
        account.auth = auth;
        account.email = email;
        sourcesState(model).setGoogleAccounts({account});
        sourcesState(model).brenvixClient =
            GoogleOAuthClient{QStringLiteral("service-client"), QStringLiteral("s")};
    }
};

TEST_F(Keeping, RenewsOnlyWhenFewerThanTenMinutesAreLeft) {
    w.server.on("POST", kRefresh, FakeHttpServer::Reply::json(200, kRenewed));
    struct Row {
        double left;
        int requests;
    };
    for (const Row row : {Row{600, 0}, Row{599, 1}, Row{-30, 1}}) {
        w.server.clearRequests();
        storeSession(row.left);
        renew();
        EXPECT_EQ(w.server.count(kRefresh), row.requests) << row.left;
        EXPECT_EQ(secret(model, Keychain::brenvixSession),
                  row.requests ? QStringLiteral("ACCESS-NEW") : QStringLiteral("ACCESS-OLD"));
    }
    // The refresh carried the stored refresh token and this computer's id.
    const auto& sent = w.server.requests().back();
    EXPECT_EQ(sent.json().value("refreshToken").toString(), "REFRESH-OLD");
    EXPECT_EQ(sent.json().value("deviceId").toString(), service::graphDevice(model));
    EXPECT_EQ(renewal()->refreshToken, "REFRESH-NEW");
    EXPECT_EQ(renewal()->signInEmails, (std::vector<QString>{"a@x.com", "new@x.com"}));
    EXPECT_FALSE(sourcesState(model).brenvixRenewing);

    // No access token: nothing is sent, even with a record stored.
    w.server.clearRequests();
    saveSecret(model, QString(), Keychain::brenvixSession);
    renew();
    EXPECT_TRUE(w.server.requests().empty());
}

TEST_F(Keeping, TenCallersShareOneRenewal) {
    storeSession(10);
    w.server.on("POST", kRefresh, FakeHttpServer::Reply::hang());
    std::vector<QCoro::Task<void>> callers;
    for (int i = 0; i < 10; ++i)
        callers.push_back(service::renewBrenvixSession(model));
    ASSERT_TRUE(test::spinUntil([&] { return w.server.count(kRefresh) == 1; }));
    // One caller goes away: the renewal goes on for the others.
    callers.erase(callers.begin());
    w.server.on("POST", kRefresh, FakeHttpServer::Reply::json(200, kRenewed));
    // The stalled request runs out after 30 seconds; nothing changes.
    w.world.clock.advance(30);
    for (auto& c : callers)
        test::finish(std::move(c));
    EXPECT_EQ(w.server.count(kRefresh), 1);
    EXPECT_EQ(secret(model, Keychain::brenvixSession), QStringLiteral("ACCESS-OLD"));
    EXPECT_FALSE(sourcesState(model).brenvixLapsed);
    EXPECT_FALSE(sourcesState(model).brenvixRenewing);

    // The next callers start a new one, and all of them get its result.
    callers.clear();
    for (int i = 0; i < 10; ++i)
        callers.push_back(service::renewBrenvixSession(model));
    for (auto& c : callers)
        test::finish(std::move(c));
    EXPECT_EQ(w.server.count(kRefresh), 2);
    EXPECT_EQ(secret(model, Keychain::brenvixSession), QStringLiteral("ACCESS-NEW"));
}

TEST_F(Keeping, ARefusedRefreshLapsesTheSessionOnce) {
    storeSession(10);
    w.server.on("POST", kRefresh, FakeHttpServer::Reply::json(401, R"({"error":"invalid_grant"})"));
    test::LogCapture log;
    renew();
    renew();
    EXPECT_TRUE(sourcesState(model).brenvixLapsed);
    // The refused refresh token is not sent again.
    EXPECT_EQ(w.server.count(kRefresh), 1);
    EXPECT_EQ(log.all().count(u"lapsed"), 1);
    // Nothing is forgotten here: that is the sign-in again's work.
    EXPECT_TRUE(hasSecret(model, Keychain::brenvixSession));
    EXPECT_FALSE(log.all().contains(u"REFRESH-OLD"));
    EXPECT_FALSE(log.all().contains(u"ACCESS-OLD"));
}

TEST_F(Keeping, OtherFailuresChangeNothing) {
    for (const auto& reply : {FakeHttpServer::Reply::json(500, R"({"error":"down"})"), FakeHttpServer::Reply::close()}) {
        storeSession(10);
        w.server.on("POST", kRefresh, reply);
        renew();
        EXPECT_FALSE(sourcesState(model).brenvixLapsed);
        EXPECT_EQ(secret(model, Keychain::brenvixSession), QStringLiteral("ACCESS-OLD"));
        EXPECT_EQ(renewal()->refreshToken, "REFRESH-OLD");
    }
}

// Signed out, or signed in anew, while the service's answer to the refresh
// is held: the check that renews and reads the account takes nothing of it
// (no token, no renewal record, no account, no lapse), what the user did
// stands, and a renewed session is given back to the service.
TEST_F(Keeping, ASignOutOrNewSignInWhileTheRefreshIsAnsweredStands) {
    const QString me = QStringLiteral("/brenvix/api/me");
    const QString session = QStringLiteral("/brenvix/api/session");
    w.server.on("GET", me,
                FakeHttpServer::Reply::json(200, R"({"email":"new@x.com","usage":{"sort":1,"draft":0},"limits":{"sort":2,"draft":3}})"));
    w.server.on("DELETE", session, FakeHttpServer::Reply::json(200, "{}"));
    struct Row {
        const char* name;
        bool signInAnew; // else a sign-out
        int status;
    };
    for (const Row row : {Row{"sign-out", false, 200}, Row{"new sign-in", true, 200}, Row{"sign-out, refused", false, 401}}) {
        storeSession(10);
        sourcesState(model).brenvixLapsed = false;
        w.server.clearRequests();
        w.server.on("POST", kRefresh, [&](const FakeHttpServer::Request&) {
            service::signOutOfBrenvix(model);
            if (row.signInAnew)
                saveSecret(model, QStringLiteral("ACCESS-OTHER"), Keychain::brenvixSession);
            return FakeHttpServer::Reply::json(row.status, row.status == 200 ? kRenewed : QByteArray("{}"));
        });
        test::finish(service::checkBrenvixSession(model));
        EXPECT_EQ(secret(model, Keychain::brenvixSession),
                  row.signInAnew ? std::optional(QStringLiteral("ACCESS-OTHER")) : std::nullopt)
            << row.name;
        EXPECT_FALSE(renewal()) << row.name;
        EXPECT_FALSE(sourcesState(model).brenvixLapsed) << row.name;
        EXPECT_FALSE(listState(model).lastError()) << row.name << ": nobody is told they were signed out";
        if (!row.signInAnew) {
            EXPECT_FALSE(sourcesState(model).brenvixAccount()) << row.name;
            EXPECT_EQ(w.server.count(me), 0) << row.name;
        }
        if (row.status == 200) {
            EXPECT_TRUE(test::spinUntil([&] {
                return std::ranges::any_of(w.server.requests(), [&](const FakeHttpServer::Request& r) {
                    return r.method == "DELETE" && r.path == session && r.header("Authorization") == "Bearer ACCESS-NEW";
                });
            })) << row.name;
        }
        saveSecret(model, QString(), Keychain::brenvixSession);
    }
}

TEST_F(Keeping, AKeychainThatCannotAnswerLeavesTheSessionUnknown) {
    storeSession(10);
    w.server.on("POST", kRefresh, FakeHttpServer::Reply::json(401, "{}"));
    // The record's read could not answer: no upgrade, no lapse, no request.
    unavailableSecrets(model).insert(QString(Keychain::brenvixRenewal));
    sourcesState(model).mutateSecrets(
        [](TextMap<QString>& all) { all.erase(QString(Keychain::brenvixRenewal)); });
    renew();
    EXPECT_TRUE(w.server.requests().empty());
    EXPECT_FALSE(sourcesState(model).brenvixLapsed);
    EXPECT_FALSE(sourcesState(model).brenvixUpgradeTried);
    EXPECT_TRUE(w.store.items().contains(QString(Keychain::brenvixRenewal)));
}

// A stored session the keyring could not give at the start is checked as
// the start checks one once the keyring gives it: renewed, its account read.
TEST_F(Keeping, ASessionTheKeyringGivesLaterIsCheckedAsAtTheStart) {
    storeSession(10);
    sessionUnknownAtStart(w);
    test::finish(adoptLateSecrets(model));
    EXPECT_TRUE(test::spinUntil([&] { return sourcesState(model).brenvixAccount().has_value(); }));
    EXPECT_EQ(secret(model, Keychain::brenvixSession), QStringLiteral("ACCESS-NEW"));
    EXPECT_EQ(w.server.count(kRefresh), 1);
}

// A keyring that gives every item but those `locked` (one whose read of
// them fails), the items themselves in `all`.
class PartlyLockedStore final : public SecretStore {
  public:
    explicit PartlyLockedStore(SecretStore& all) : all_(all) {}
    SecretRead read(const QString& account) override {
        return locked.contains(account) ? SecretRead::unavailable(QStringLiteral("locked")) : all_.read(account);
    }
    bool write(const QString& account, QByteArrayView value, QString* error = nullptr) override {
        return all_.write(account, value, error);
    }
    bool remove(const QString& account, QString* error = nullptr) override { return all_.remove(account, error); }
    bool removeAll(QString* error = nullptr) override { return all_.removeAll(error); }

    std::set<QString> locked;

  private:
    SecretStore& all_;
};

// The session and the renewal it needs come in different rounds of the
// keyring: the session is checked once the renewal has come too.
TEST(LateSession, ASessionWhoseRenewalComesInALaterRoundIsCheckedThen) {
    test::WithSecretStore keyring;
    PartlyLockedStore store(keyring.store);
    test::ServedModel w(&store);
    AppModel& model = *w.model;
    storeSessionOf(w, 10);
    sessionUnknownAtStart(w);

    store.locked = {QString(Keychain::brenvixRenewal)};
    test::finish(adoptLateSecrets(model));
    EXPECT_EQ(secret(model, Keychain::brenvixSession), QStringLiteral("ACCESS-OLD"));
    EXPECT_TRUE(secretUnavailable(model, Keychain::brenvixRenewal));
    EXPECT_EQ(w.server.count(kRefresh), 0);

    store.locked.clear();
    test::finish(adoptLateSecrets(model));
    EXPECT_TRUE(test::spinUntil([&] { return sourcesState(model).brenvixAccount().has_value(); }));
    EXPECT_EQ(secret(model, Keychain::brenvixSession), QStringLiteral("ACCESS-NEW"));
    EXPECT_EQ(w.server.count(kRefresh), 1);
}

TEST_F(Keeping, AnAccessOnlySessionIsUpgradedOncePerRun) {
    saveSecret(model, QStringLiteral("ACCESS-ONLY"), Keychain::brenvixSession);
    w.server.on("GET", QStringLiteral("/brenvix/api/me"), FakeHttpServer::Reply::json(500, "{}"));
    renew();
    renew();
    EXPECT_EQ(w.server.count(QStringLiteral("/brenvix/api/me")), 1);
    EXPECT_TRUE(sourcesState(model).brenvixUpgradeTried);
    EXPECT_EQ(secret(model, Keychain::brenvixSession), QStringLiteral("ACCESS-ONLY"));
}

TEST_F(Keeping, AnAccessOnlySessionBecomesAFullOneThroughTheAccountsGoogleSignIn) {
    saveSecret(model, QStringLiteral("ACCESS-ONLY"), Keychain::brenvixSession);
    connectGoogle(QStringLiteral("A@x.com"), QStringLiteral("service-client"));
    w.server.on("GET", QStringLiteral("/brenvix/api/me"),
                FakeHttpServer::Reply::json(
                    200, R"({"email":"a@x.com","usage":{"sort":1,"draft":0},"limits":{"sort":2,"draft":3}})"));
    w.server.on("POST", QStringLiteral("/google/oauth2/token"),
                FakeHttpServer::Reply::json(200, R"({"access_token":"g2","expires_in":3600,"id_token":"GOOGLE-ID"})"));
    w.server.on("POST", QStringLiteral("/brenvix/api/session"), FakeHttpServer::Reply::json(200, kRenewed));
    w.server.on("DELETE", QStringLiteral("/brenvix/api/session"), FakeHttpServer::Reply::json(200, "{}"));
    renew();
    ASSERT_TRUE(test::spinUntil([&] { return w.server.count(QStringLiteral("/brenvix/api/session")) == 2; }));
    EXPECT_EQ(secret(model, Keychain::brenvixSession), QStringLiteral("ACCESS-NEW"));
    ASSERT_TRUE(renewal());
    EXPECT_EQ(renewal()->refreshToken, "REFRESH-NEW");
    EXPECT_EQ(renewal()->signInEmails, (std::vector<QString>{"new@x.com"}));
    // The account read with the old token only gave its address; the old
    // token is revoked.
    EXPECT_FALSE(sourcesState(model).brenvixAccount());
    bool revoked = false;
    for (const auto& r : w.server.requests())
        if (r.method == "DELETE" && r.path == u"/brenvix/api/session")
            revoked = r.header("Authorization") == "Bearer ACCESS-ONLY";
    EXPECT_TRUE(revoked);
    EXPECT_EQ(w.server.requests().front().header("Authorization"), "Bearer ACCESS-ONLY");
}

TEST_F(Keeping, AdoptionKeepsTheAddressesOfTheSameAccount) {
    struct Row {
        const char* name;
        QString account;
        QString email;
        std::vector<QString> kept;
    };
    const Row rows[] = {
        {"same account", QStringLiteral("acc"), QStringLiteral("b@x.com"), {"a@x.com", "b@x.com"}},
        {"other account", QStringLiteral("other"), QStringLiteral("b@x.com"), {"b@x.com"}},
        {"same, no address", QStringLiteral("acc"), QString(), {"a@x.com"}},
        {"other, no address", QStringLiteral("other"), QString(), {}},
    };
    for (const Row& row : rows) {
        storeSession(1000);
        syncState(model).graph = GraphSyncState{};
        syncState(model).graph.accountID = QStringLiteral("acc");
        syncState(model).graph.cursor = 7;
        sourcesState(model).brenvixConnectionsReported = std::vector<ConnectionReport>{};
        BrenvixSession s{QStringLiteral("A2"), QStringLiteral("R2"), Timestamp{1}, row.account, row.email};
        EXPECT_TRUE(test::finish(service::adoptBrenvixSession(model, s)));
        EXPECT_EQ(renewal()->signInEmails, row.kept) << row.name;
        EXPECT_EQ(secret(model, Keychain::brenvixSession), QStringLiteral("A2"));
        const bool same = row.account == u"acc";
        // Another account starts the graph over and reports the connections again.
        EXPECT_EQ(syncState(model).graph.cursor.has_value(), same) << row.name;
        EXPECT_EQ(syncState(model).graph.accountID, row.account);
        EXPECT_EQ(sourcesState(model).brenvixConnectionsReported.has_value(), same) << row.name;
    }
    service::forgetBrenvixSession(model);
    EXPECT_FALSE(hasSecret(model, Keychain::brenvixSession));
    EXPECT_FALSE(renewal());
    EXPECT_FALSE(w.store.items().contains(QString(Keychain::brenvixSession)));
}

TEST_F(Keeping, TheHostedAIRelayNeedsASessionAndNoOwnKey) {
    struct Row {
        const char* name;
        bool session;
        bool openAI;
        bool anthropic;
        std::optional<bool> managed;
        bool token;
    };
    const Row rows[] = {
        {"own OpenAI key", true, true, false, true, false},
        {"turned off by the organisation", true, false, false, false, false},
        {"not managed", true, false, false, std::nullopt, true},
        {"Anthropic key alone", true, false, true, std::nullopt, true},
        {"signed out", false, false, false, true, false},
    };
    for (const Row& row : rows) {
        saveSecret(model, row.session ? QStringLiteral("S") : QString(), Keychain::brenvixSession);
        saveSecret(model, row.openAI ? QStringLiteral("k") : QString(), Keychain::openaiApiKey);
        saveSecret(model, row.anthropic ? QStringLiteral("k") : QString(), Keychain::anthropicApiKey);
        listState(model).managed = [m = row.managed](const QString& key) {
            return key == u"HostedAI" ? m : std::optional<bool>();
        };
        EXPECT_EQ(service::hostedAISessionToken(model).has_value(), row.token) << row.name;
    }
}

// The account is deleted even when the session has lapsed: one quiet sign-in
// again and one more try; else nothing counts as deleted.
struct Deleting : Keeping {};

TEST_F(Deleting, ARefusedTokenSignsInAgainOnceAndTriesAgain) {
    storeSession(1000, QStringLiteral("acc"), {QStringLiteral("a@x.com")});
    connectGoogle(QStringLiteral("A@x.com"), QStringLiteral("service-client"));
    w.server.on("POST", QStringLiteral("/google/oauth2/token"),
                FakeHttpServer::Reply::json(200, R"({"access_token":"g2","expires_in":3600,"id_token":"GOOGLE-ID"})"));
    w.server.on("POST", QStringLiteral("/brenvix/api/session"), FakeHttpServer::Reply::json(200, kRenewed));
    w.server.on("DELETE", QStringLiteral("/brenvix/api/me"), [](const FakeHttpServer::Request& r) {
        return r.header("Authorization") == "Bearer ACCESS-NEW" ? FakeHttpServer::Reply::json(200, "{}")
                                                                 : FakeHttpServer::Reply::json(401, "{}");
    });
    test::LogCapture log;
    const std::optional<QString> problem = test::finish(service::deleteBrenvixAccount(model));
    EXPECT_FALSE(problem) << problem.value_or(QString()).toStdString();
    EXPECT_EQ(w.server.count(QStringLiteral("/brenvix/api/me")), 2);
    EXPECT_EQ(w.server.count(QStringLiteral("/brenvix/api/session")), 1);
    EXPECT_FALSE(log.all().contains(u"GOOGLE-ID"));
    EXPECT_FALSE(log.all().contains(u"ACCESS-NEW"));
}

TEST_F(Deleting, WithoutASignInAgainNothingCountsAsDeleted) {
    struct Row {
        const char* name;
        QString client; // the Google account's client; none connected when empty
        int status;
        QByteArray body;
        QString problem;
        bool dropped = false; // read whole, then the connection closed unanswered
    };
    const Row rows[] = {
        {"no Google account", QString(), 401, "{}", QStringLiteral("Sign in to Brenvix again to delete your account.")},
        {"the user's own Google client", QStringLiteral("own-client"), 401, "{}",
         QStringLiteral("Sign in to Brenvix again to delete your account.")},
        {"Gmail kept", QString(), 502, R"({"error":"google_revoke_failed","message":"Remove it in Google first."})",
         QStringLiteral("Remove it in Google first.")},
        {"Gmail kept, no message", QString(), 502, R"({"error":"google_revoke_failed"})",
         QStringLiteral("Brenvix couldn't remove its access to your Gmail, so your account was kept. Try again in a "
                        "moment.")},
        {"server trouble", QString(), 500, "{}",
         QStringLiteral("Brenvix's server didn't answer, so nothing was deleted. Try again in a moment.")},
        {"no answer after the request went", QString(), 0, {},
         QStringLiteral("Brenvix's server didn't answer, so your Brenvix account may already be deleted. Try "
                        "again in a moment."),
         true},
    };
    for (const Row& row : rows) {
        storeSession(1000);
        if (!row.client.isEmpty())
            connectGoogle(QStringLiteral("a@x.com"), row.client);
        else
            sourcesState(model).setGoogleAccounts({});
        w.server.clearRequests();
        w.server.on("DELETE", QStringLiteral("/brenvix/api/me"),
                    row.dropped ? FakeHttpServer::Reply::close()
                                : FakeHttpServer::Reply::json(row.status, row.body));
        EXPECT_EQ(test::finish(service::deleteBrenvixAccount(model)), row.problem) << row.name;
        EXPECT_EQ(w.server.count(QStringLiteral("/brenvix/api/me")), 1) << row.name;
        // The session on this computer stays: it is the only way to the account.
        EXPECT_TRUE(hasSecret(model, Keychain::brenvixSession)) << row.name;
    }
}

// The keyring held by its unlock prompt: a session taken over only once it is
// stored waits for the keyring, never on the main thread. Its token goes to
// the keyring only once the record is stored; a refused token puts the
// earlier session back, in memory at once and then in the keyring; a sign-out
// while the keyring answers stands.
TEST(StoredAdoption, TheTokenFollowsTheStoredRecordAndARefusalPutsTheEarlierSessionBack) {
    test::HeldSecretStore store;
    const QString record = QString(Keychain::brenvixRenewal), token = QString(Keychain::brenvixSession);
    store.items = {{record, test::storedRenewalText().toUtf8()}, {token, "OLD"}};
    const std::map<QString, QByteArray> before = store.items;
    test::ModelWorld world;
    AppModelEnv env = world.env();
    env.secrets = &store;
    ModelHolder model = makeModel(env);
    store.takeAllOut();
    store.items.erase(QStringLiteral("hook_token"));
    const BrenvixSession session{QStringLiteral("NEW"), QStringLiteral("R2"), Timestamp{1}, QStringLiteral("acc2"),
                                 QStringLiteral("b@x.com")};
    const auto refresh = [&] { return BrenvixSession::Renewal::loadStored(*model).value().refreshToken; };

    QCoro::Task<bool> refused = service::adoptStoredBrenvixSession(*model, session);
    EXPECT_EQ(store.out(), 1u) << "the record alone";
    EXPECT_EQ(refresh(), "R2");
    EXPECT_EQ(secret(*model, token), "OLD");
    store.answerAndSettle(true);
    EXPECT_EQ(store.out(), 1u) << "then the token";
    EXPECT_EQ(secret(*model, token), "NEW");
    store.answerAndSettle(false);
    EXPECT_EQ(secret(*model, token), "OLD");
    EXPECT_EQ(refresh(), "REFRESH");
    EXPECT_EQ(store.out(), 1u) << "the earlier record written back";
    EXPECT_FALSE(refused.isReady());
    store.answerAndSettle(true);
    EXPECT_FALSE(test::finish(std::move(refused)));
    EXPECT_EQ(store.items, before);
    EXPECT_NE(syncState(*model).graph.accountID, QStringLiteral("acc2"));

    // Signed out while the record was out: nothing of the session comes back.
    QCoro::Task<bool> signedOut = service::adoptStoredBrenvixSession(*model, session);
    service::forgetBrenvixSession(*model);
    store.answerAndSettle(true);
    EXPECT_EQ(store.out(), 2u) << "the sign-out's removals, no token";
    store.answerAndSettle(true);
    store.answerAndSettle(true);
    EXPECT_FALSE(test::finish(std::move(signedOut)));
    EXPECT_FALSE(hasSecret(*model, token));
    EXPECT_FALSE(hasSecret(*model, record));
    EXPECT_TRUE(store.items.empty());

    // Both taken: the session is kept and its account used.
    QCoro::Task<bool> kept = service::adoptStoredBrenvixSession(*model, session);
    store.answerAndSettle(true);
    EXPECT_NE(syncState(*model).graph.accountID, QStringLiteral("acc2")) << "once both are stored";
    store.answerAndSettle(true);
    EXPECT_TRUE(test::finish(std::move(kept)));
    EXPECT_EQ(store.items.at(token), "NEW");
    EXPECT_EQ(secret(*model, token), "NEW");
    EXPECT_EQ(syncState(*model).graph.accountID, QStringLiteral("acc2"));
    EXPECT_EQ(store.waited, 0);
}

} // namespace
} // namespace brx

// Source leases: the answers of the service and the refresh on the model.

#include "foundation/Timestamp.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/PeopleBook.h"
#include "service/CrossMacSync.h"

#include "foundation/Keychain.h"
#include "foundation/Observation.h"
#include "model/records/GoogleAccount.h"
#include "model/CoreState.h"
#include "model/records/AgentWork.h"
#include "model/records/SlackIdentity.h"
#include "model/AgentsState.h"
#include "model/DayState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "service/LeaseTick.h"
#include "service/ServiceSession.h"

#include "tests/service/ServiceFake.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "tests/support/StoredRenewal.h"

#include <QJsonArray>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using test::ServiceFake;
using Leases = std::map<QString, BrenvixServer::SourceLease>;

// Canned case 4: the lease answers.
TEST(Leases, AnswersAreReadElementByElement) {
    // A fixed time, so that the expected expiries can be written as now plus a length in seconds.
    const Timestamp now{800000000};
    struct Row {
        const char* name;
        QByteArray body;
        std::optional<Leases> leases; // none: "no leases from Brenvix"
    };
    // A lease's own expiresIn comes before the answer's seconds, and 150 stands in when neither
    // gives a usable length. With seconds 90 and expiresIn 30 the lease ends at now + 30; with -5
    // and -1 both are passed over and it ends at now + 150. An element whose mine is not a boolean
    // is dropped without failing the others, while a holder or server of the wrong type reads as
    // no holder and false.
    const Row rows[] = {
        {"empty", R"({"leases":[]})", Leases{}},
        {"no leases", R"({"seconds":90})", std::nullopt},
        {"leases not a list", R"({"leases":{}})", std::nullopt},
        {"default length", R"({"leases":[{"scope":"github","mine":true}]})",
         Leases{{"github", {true, std::nullopt, now + 150, false}}}},
        {"seconds 90", R"({"seconds":90,"leases":[{"scope":"github","mine":false,"holder":"Desk","server":true}]})",
         Leases{{"github", {false, QStringLiteral("Desk"), now + 90, true}}}},
        {"own length", R"({"seconds":90,"leases":[{"scope":"github","mine":true,"expiresIn":30}]})",
         Leases{{"github", {true, std::nullopt, now + 30, false}}}},
        {"mine as a string", R"({"leases":[{"scope":"github","mine":"true"},{"scope":"linear","mine":false}]})",
         Leases{{"linear", {false, std::nullopt, now + 150, false}}}},
        {"a later duplicate wins",
         R"({"leases":[{"scope":"holds","mine":true},{"scope":"holds","mine":false,"holder":7,"server":"yes"}]})",
         Leases{{"holds", {false, std::nullopt, now + 150, false}}}},
        {"a negative length", R"({"seconds":-5,"leases":[{"scope":"github","mine":true,"expiresIn":-1}]})",
         Leases{{"github", {true, std::nullopt, now + 150, false}}}},
    };
    for (const Row& row : rows) {
        // A new fake for each row, so the count of one request below belongs to this row alone.
        ServiceFake fake;
        fake.on("POST", QStringLiteral("api/leases"), FakeHttpServer::Reply::json(200, row.body));
        auto leases = test::finish(fake.client.leases(fake.http, {QStringLiteral("github"), QStringLiteral("holds")},
                                                      true, QStringLiteral("TOKEN"), now));
        EXPECT_EQ(fake.count(QStringLiteral("api/leases")), 1);
        if (row.leases) {
            ASSERT_TRUE(leases.has_value()) << row.name;
            EXPECT_EQ(*leases, *row.leases) << row.name;
        } else {
            // A body without a list of leases is an error, not an empty map: the caller can then
            // tell "nobody holds anything" from an answer it can't use.
            ASSERT_FALSE(leases.has_value()) << row.name;
            EXPECT_EQ(describe(leases.error()), "Unexpected response: no leases from Brenvix");
        }
    }
}

TEST(Leases, TheRequestCarriesAtMostSixteenScopes) {
    ServiceFake fake;
    fake.on("POST", QStringLiteral("api/leases"), FakeHttpServer::Reply::json(200, R"({"leases":[]})"));
    std::vector<QString> scopes;
    // Twenty scopes, four over the limit: google:0 to google:15 go out and the last four are left
    // off without an error.
    for (int i = 0; i < 20; ++i)
        scopes.push_back(QStringLiteral("google:%1@x.com").arg(i));
    ASSERT_TRUE(test::finish(fake.client.leases(fake.http, scopes, false, QStringLiteral("T"), Timestamp{})).has_value());
    const QJsonObject body = fake.last().json();
    EXPECT_EQ(body.value("scopes").toArray().size(), 16);
    EXPECT_EQ(body.value("scopes").toArray().first().toString(), "google:0@x.com");
    // The default of true makes a missing field fail here, so the test proves that false was
    // really written into the body.
    EXPECT_FALSE(body.value("active").toBool(true));
    EXPECT_EQ(fake.last().header("Authorization"), "Bearer T");
}

TEST(Leases, ServerReadsAndTheSlackLease) {
    ServiceFake fake;
    // The number 3 between the two addresses is skipped, and the strings around it keep their
    // order.
    fake.on("GET", QStringLiteral("api/leases"),
            FakeHttpServer::Reply::json(200, R"({"serverReads":["google:a@x.com",3,"google:b@x.com"]})"));
    auto reads = test::finish(fake.client.serverReads(fake.http, QStringLiteral("T")));
    ASSERT_TRUE(reads.has_value());
    EXPECT_EQ(*reads, (std::vector<QString>{"google:a@x.com", "google:b@x.com"}));
    // Registering the same method and path again replaces the reply. An object without serverReads
    // gives an empty list, unlike the lease answer, where a missing list is an error.
    fake.on("GET", QStringLiteral("api/leases"), FakeHttpServer::Reply::json(200, "{}"));
    EXPECT_TRUE(test::finish(fake.client.serverReads(fake.http, QStringLiteral("T")))->empty());

    struct Row {
        QByteArray body;
        std::optional<BrenvixServer::SlackLease> lease;
    };
    // An answer that names no holder gets the words "another computer", so there is always a name
    // to show. A mine that isn't a boolean fails the whole call here, since there is no other
    // element to fall back on.
    const Row rows[] = {
        {R"({"mine":false})", BrenvixServer::SlackLease{false, QStringLiteral("another computer")}},
        {R"({"mine":true,"holder":"Desk"})", BrenvixServer::SlackLease{true, QStringLiteral("Desk")}},
        {R"({"mine":"true"})", std::nullopt},
    };
    for (const Row& row : rows) {
        fake.on("POST", QStringLiteral("api/slack/lease"), FakeHttpServer::Reply::json(200, row.body));
        auto lease = test::finish(fake.client.slackLease(fake.http, QStringLiteral("T123"), true, QStringLiteral("T")));
        EXPECT_EQ(fake.last().json().value("teamId").toString(), "T123");
        if (row.lease) {
            ASSERT_TRUE(lease.has_value());
            EXPECT_EQ(*lease, *row.lease);
        } else {
            ASSERT_FALSE(lease.has_value());
            EXPECT_EQ(describe(lease.error()), "Unexpected response: no Slack lease from Brenvix");
        }
    }
}

// The refresh on the model: at most two requests a minute, one refresh at a
// time, and the leases replaced only when every call worked.
struct LeaseRefresh : ::testing::Test {
    // Must stay above the reference below: members are initialised in the order they are declared,
    // and model is bound to what w owns.
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;

    // Puts in place all that sharing the list needs: a renewal record, a session token, the
    // agreement at version 4 and demo mode off. The tests then take away or change one thing at a
    // time.
    LeaseRefresh() {
        BrenvixSession::Renewal r{QStringLiteral("R"), w.world.clock.now() + 3600, QStringLiteral("acc"), {}};
        service::saveBrenvixRenewal(model, r);
        saveSecret(model, QStringLiteral("TOKEN"), Keychain::brenvixSession);
        coreState(model).mutatePrefs([](Preferences& p) {
            p.dataSharingAgreedAt = Timestamp{1};
            p.demoMode = false;
            p.dataSharingVersion = 4;
            p.serverGmail = {QStringLiteral("served@x.com")};
        });
        sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("Me@x.com"))});
        // The claim (POST) and the list of mailboxes the service reads (GET) have the same path,
        // so a refresh that works makes two requests. The capitals in the account and in the
        // answer of the GET show that keys are matched in lower case.
        w.server.on("POST", QStringLiteral("/brenvix/api/leases"),
                    FakeHttpServer::Reply::json(200, R"({"leases":[{"scope":"google:me@x.com","mine":true}]})"));
        w.server.on("GET", QStringLiteral("/brenvix/api/leases"),
                    FakeHttpServer::Reply::json(200, R"({"serverReads":["google:SERVED@x.com"]})"));
    }
    // Counts by path alone, so claims and reads are added together.
    int requests() const { return w.server.count(QStringLiteral("/brenvix/api/leases")); }
    void refresh(bool force = false) { test::finish(service::refreshSourceLeases(model, force)); }
    // Moves the clock and then hands its time to the model, whose exactNow would otherwise stay
    // behind. Advancing the clock alone lets a network wait run out without changing the model's
    // time.
    void advance(double seconds) {
        w.world.clock.advance(seconds);
        test::setNow(model, w.world.clock.now());
    }
};

TEST_F(LeaseRefresh, AtMostTwoRequestsAMinute) {
    ASSERT_TRUE(service::sharesListWithService(model));
    EXPECT_EQ(service::wantedLeaseKeys(model), (std::vector<QString>{"google:me@x.com", "holds"}));
    refresh();
    EXPECT_EQ(requests(), 2);
    const auto& leases = syncState(model).sourceLeases();
    // One lease comes from the claim and one from the service's own reads. "holds" was asked for
    // but not answered, so it has no entry.
    ASSERT_EQ(leases.size(), 2u);
    EXPECT_TRUE(leases.at("google:me@x.com").mine);
    // The mailbox the service reads counts as leased to the service.
    const BrenvixServer::SourceLease served = leases.at("google:served@x.com");
    // The answer gave no length, so this lease too lasts the default 150 seconds from the model's
    // time.
    EXPECT_EQ(served, (BrenvixServer::SourceLease{false, QStringLiteral("Brenvix"),
                                                  coreState(model).exactNow + 150, true}));
    EXPECT_FALSE(service::mayReadSource(model, QStringLiteral("google:served@x.com")));

    // The steps add up to 59 seconds, and no call among them sends anything. One more second
    // reaches 60 and the next pair goes out, which also shows that the calls held back in between
    // don't start the minute over.
    for (double step : {10, 10, 10, 10, 10, 9}) {
        advance(step);
        refresh();
    }
    EXPECT_EQ(requests(), 2);
    advance(1);
    refresh();
    EXPECT_EQ(requests(), 4);
    // Forced, it asks at once.
    refresh(true);
    EXPECT_EQ(requests(), 6);
}

TEST_F(LeaseRefresh, CallersWaitForTheRefreshUnderWay) {
    // With the claim left hanging, the refresh never gets to its GET, so in this test each request
    // counted is one claim.
    w.server.on("POST", QStringLiteral("/brenvix/api/leases"), FakeHttpServer::Reply::hang());
    auto first = service::refreshSourceLeases(model, true);
    // The first claim must have reached the server before the others start; otherwise they might
    // not find a refresh under way, and the clock could move before there is a request to run out.
    ASSERT_TRUE(test::spinUntil([&] { return requests() == 1; }));
    auto second = service::refreshSourceLeases(model, true);
    auto third = service::refreshSourceLeases(model, false);
    w.world.clock.advance(30); // the stalled request runs out
    test::finish(std::move(first));
    test::finish(std::move(third));
    // The forced one asks again once the one under way ended, at once; the
    // other only waited for it.
    ASSERT_TRUE(test::spinUntil([&] { return requests() == 2; }));
    // The second claim hangs as well and needs its own 30 seconds to run out.
    w.world.clock.advance(30);
    test::finish(std::move(second));
    // Three callers, two claims: the unforced one sent nothing of its own.
    EXPECT_EQ(requests(), 2);
    // A failed call keeps the leases there were.
    EXPECT_TRUE(syncState(model).sourceLeases().empty());
    // The marker of a refresh under way is cleared after a failure too; left set, it would make
    // later callers wait for a refresh that has ended.
    EXPECT_FALSE(syncState(model).leasesRequest);
}

TEST_F(LeaseRefresh, WhenTheListIsShared) {
    struct Row {
        const char* name;
        std::function<void(AppModel&)> change;
        bool shared;
    };
    // Each row changes one thing in a model that otherwise shares its list, so a false can be laid
    // to that change.
    const Row rows[] = {
        {"everything in place", [](AppModel&) {}, true},
        {"no renewal record", [](AppModel& m) { saveSecret(m, QString(), Keychain::brenvixRenewal); }, false},
        {"a renewal record that doesn't read",
         [](AppModel& m) { saveSecret(m, QStringLiteral("renew"), Keychain::brenvixRenewal); }, false},
        {"a renewal record without its account",
         [](AppModel& m) {
             // This text parses as JSON but names no account, which is enough for the record not
             // to count.
             saveSecret(m, QStringLiteral(R"({"refreshToken":"R","expiresAt":1,"signInEmails":[]})"),
                        Keychain::brenvixRenewal);
         },
         false},
        {"no session", [](AppModel& m) { saveSecret(m, QString(), Keychain::brenvixSession); }, false},
        {"no agreement",
         [](AppModel& m) {
             coreState(m).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = std::nullopt; });
         },
         false},
        {"consent version 3",
         [](AppModel& m) { coreState(m).mutatePrefs([](Preferences& p) { p.dataSharingVersion = 3; }); },
         false},
        // The sample day reads no source, so it shares none.
        {"demo mode", [](AppModel& m) { coreState(m).mutatePrefs([](Preferences& p) { p.demoMode = true; }); },
         false},
        // A pause of graph sync after failures leaves the leases binding:
        // otherwise this computer would read the sources the others read.
        {"graph sync paused", [](AppModel& m) { syncState(m).graphOffUntil = coreState(m).exactNow + 60; },
         true},
    };
    for (const Row& row : rows) {
        // A new model for each row keeps one row's change from reaching the next. It has no Google
        // account set, and the first row is still shared: sharing doesn't depend on having a
        // source to read.
        test::ServedModelWithSecrets fresh;
        AppModel& m = *fresh.model;
        service::saveBrenvixRenewal(m, BrenvixSession::Renewal{QStringLiteral("R"), fresh.world.clock.now() + 3600,
                                                               QStringLiteral("acc"), {}});
        saveSecret(m, QStringLiteral("TOKEN"), Keychain::brenvixSession);
        coreState(m).mutatePrefs([](Preferences& p) {
            p.dataSharingAgreedAt = Timestamp{1};
            p.demoMode = false;
            p.dataSharingVersion = 4;
        });
        row.change(m);
        EXPECT_EQ(service::sharesListWithService(m), row.shared) << row.name;
    }
}

// The record's reading is kept between calls: each change of the stored
// text is read again, and a view that asked is told of the change.
TEST_F(LeaseRefresh, TheSharedListFollowsEachChangeOfTheRenewalRecord) {
    // Asking once first fills the kept reading, so the checks below would catch one that had gone
    // stale.
    ASSERT_TRUE(service::sharesListWithService(model));
    bool told = false;
    // The first function is run to note what it reads, and its result is not needed. The second
    // runs when something it read changes, so told turns true only if the kept reading still
    // registers the stored record as read.
    const std::shared_ptr<ChangeHandler> watch =
        withTracking([&] { (void)service::sharesListWithService(model); }, [&] { told = true; });
    saveSecret(model, QStringLiteral("{not a record"), Keychain::brenvixRenewal);
    EXPECT_TRUE(told);
    EXPECT_FALSE(service::sharesListWithService(model));
    // Asked twice on purpose: the first call reads the bad text, and the second must give the same
    // answer from what was kept.
    EXPECT_FALSE(service::sharesListWithService(model));
    saveSecret(model, test::storedRenewalText(), Keychain::brenvixRenewal);
    EXPECT_TRUE(service::sharesListWithService(model));
    // Another model with a record that doesn't read is not taken for this
    // one's.
    test::ServedModelWithSecrets other;
    // The other model has everything but a record that reads, so its false comes from the record
    // and not from a missing token or agreement.
    saveSecret(*other.model, QStringLiteral("TOKEN"), Keychain::brenvixSession);
    saveSecret(*other.model, QStringLiteral("r"), Keychain::brenvixRenewal);
    coreState(*other.model).mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{1};
        p.demoMode = false;
        p.dataSharingVersion = 4;
    });
    EXPECT_FALSE(service::sharesListWithService(*other.model));
    EXPECT_TRUE(service::sharesListWithService(model));
}

// Demo mode reads no source: its lease tick claims none, so another
// computer of the user goes on reading them. Once demo mode is off, the next
// tick claims this computer's sources.
TEST_F(LeaseRefresh, DemoModeClaimsNothingUntilItIsTurnedOff) {
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    // A tick is over once leasesRequest is empty again, whether it sent something or not, so the
    // count after it is final.
    const auto tick = [&] {
        service::leaseTick(model);
        EXPECT_TRUE(test::spinUntil([&] { return !syncState(model).leasesRequest; }))
            << "the lease request never ended";
    };
    tick();
    // A full minute passes so that the limit of one refresh a minute can't be what keeps the
    // second tick quiet.
    advance(60);
    tick();
    EXPECT_EQ(requests(), 0);
    // A tick in demo mode leaves no time of checking behind. That is why the tick one second after
    // demo mode ends can ask at once instead of waiting out a minute.
    EXPECT_FALSE(syncState(model).leasesCheckedAt);

    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    advance(1);
    tick();
    ASSERT_TRUE(test::spinUntil([&] { return requests() == 2; }));
    EXPECT_TRUE(syncState(model).sourceLeases().at("google:me@x.com").mine);
    // Gathers the scopes of the claims alone, leaving out the GET on the same path. A second claim
    // would make the list longer than the two keys expected.
    const std::vector<QString> scopes = [&] {
        std::vector<QString> out;
        for (const auto& request : w.server.requests())
            if (request.method == "POST" && request.path == u"/brenvix/api/leases")
                for (const QJsonValue& scope : request.json().value("scopes").toArray())
                    out.push_back(scope.toString());
        return out;
    }();
    EXPECT_EQ(scopes, (std::vector<QString>{"google:me@x.com", "holds"}));
}

// The claim changes who reads what at the service: a connection lost once the
// request was read is not sent again, and the leases stay as they were.
TEST_F(LeaseRefresh, AClaimWhoseAnswerWasLostIsNotSentAgain) {
    w.server.on("POST", QStringLiteral("/brenvix/api/leases"), FakeHttpServer::Reply::close());
    refresh();
    // One request in all: the claim was not repeated, and the GET that follows a claim that worked
    // was not sent.
    EXPECT_EQ(w.server.count(QStringLiteral("/brenvix/api/leases")), 1);
    EXPECT_TRUE(syncState(model).sourceLeases().empty());
    EXPECT_FALSE(syncState(model).leasesRequest);
    // The next one comes a minute later.
    advance(59);
    refresh();
    EXPECT_EQ(requests(), 1);
}

TEST_F(LeaseRefresh, TheKeysAskedForInOrder) {
    // An account with no address gives no key of its own and is passed over between the two that
    // have one.
    GoogleAccount noAddress = test::googleAccount(QStringLiteral("x@x.com"));
    noAddress.email = std::nullopt;
    sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("One@x.com")), noAddress,
                                           test::googleAccount(QStringLiteral("two@x.com"))});
    sourcesState(model).slackIdentity =
        SlackIdentity{QStringLiteral("U1"), QStringLiteral("TeamMixed"), QString()};
    saveSecret(model, QStringLiteral("gh"), Keychain::githubToken);
    dayState(model).setGranolaConnected(true);
    // The order is fixed by kind of source: the Google accounts as they are listed, then Slack,
    // GitHub, Granola and the holds. Google addresses are put in lower case, but the Slack team
    // keeps its capitals.
    EXPECT_EQ(service::wantedLeaseKeys(model), (std::vector<QString>{"google:one@x.com", "google:two@x.com",
                                                                 "slack:TeamMixed", "github", "granola", "holds"}));
    // An account without an address still makes the holds wanted.
    sourcesState(model).setGoogleAccounts({noAddress});
    saveSecret(model, QString(), Keychain::githubToken);
    sourcesState(model).slackIdentity = std::nullopt;
    dayState(model).setGranolaConnected(false);
    EXPECT_EQ(service::wantedLeaseKeys(model), (std::vector<QString>{"holds"}));
}

TEST_F(LeaseRefresh, TheClaimSaysWhetherTheUserIsHere) {
    struct Row {
        const char* name;
        double idle;
        std::optional<double> relayedAgo; // an agent question not settled
        bool active;
    };
    // Input counts as presence below 90 seconds, so 89 is active and 90 is not. The last two rows
    // are idle for 120 seconds, past that limit, so there the age of the relayed question decides:
    // 200 seconds still counts, 400 no longer does.
    const Row rows[] = {
        {"input 89 s ago", 89, std::nullopt, true},
        {"input 90 s ago", 90, std::nullopt, false},
        {"away, a question relayed 200 s ago", 120, 200, true},
        {"away, a question relayed 400 s ago", 120, 400, false},
    };
    for (const Row& row : rows) {
        agentsState(model).secondsIdle = [idle = row.idle] { return idle; };
        // Relays of an earlier row would otherwise still make the user count as here.
        coreState(model).agentRelays.clear();
        if (row.relayedAgo) {
            AgentRelay relay;
            relay.askedAt = coreState(model).exactNow - *row.relayedAgo;
            coreState(model).agentRelays[QStringLiteral("r")] = relay;
        }
        // Forgets the claims of earlier rows, so the loop below looks at this row's alone.
        w.server.clearRequests();
        // Forced because the time doesn't move between rows, and an unforced refresh would be held
        // back by the minute.
        refresh(true);
        bool sent = false;
        for (const auto& r : w.server.requests())
            if (r.method == "POST") {
                EXPECT_EQ(r.json().value("active").toBool(), row.active) << row.name;
                sent = true;
            }
        // Without this a row that sent no claim would pass, as the check inside the loop would
        // never run.
        EXPECT_TRUE(sent) << row.name;
    }
}

TEST_F(LeaseRefresh, NotSharedEmptiesTheLeases) {
    refresh();
    ASSERT_FALSE(syncState(model).sourceLeases().empty());
    coreState(model).mutatePrefs([](Preferences& p) { p.dataSharingVersion = 3; });
    // Past the minute, so the refresh is not held back and gets to see that the list is no longer
    // shared.
    advance(60);
    refresh();
    EXPECT_TRUE(syncState(model).sourceLeases().empty());
    // Still the two requests of the first refresh: the leases are emptied without asking the
    // service.
    EXPECT_EQ(requests(), 2);
}

} // namespace
} // namespace brx

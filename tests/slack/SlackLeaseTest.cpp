// Which computer holds Slack: the service's answers (its own Slack lease
// call and the shared list's leases), what a failed call keeps and for how
// long, the check that starts and stops the connection, and its
// once-a-minute rhythm.

#include "slack/SlackLease.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/BrenvixSession.h"
#include "model/records/PeopleBook.h"
#include "service/ServiceSession.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ServedModel.h"

#include <QTcpServer>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::slack_lease {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// The two places a lease request can go. With data sharing agreed the tests expect the shared
// list's path, otherwise Slack's own lease call.
const QString kLease = QStringLiteral("/brenvix/api/slack/lease");
const QString kLeases = QStringLiteral("/brenvix/api/leases");
// Distinctive text, so that the fixture's destructor can search the log for it.
const QString kSession = QStringLiteral("session-5ecret");

// A model wired to a fake server and a fake clock, set up so that asking for the lease really
// sends a request. Tests change one condition at a time from there.
class SlackLease : public ::testing::Test {
protected:
    // Both Slack tokens, a Brenvix renewal and session, a known identity in workspace T1 and demo
    // mode off. Data sharing is not agreed here, so requests take Slack's own lease call until a
    // test calls share().
    SlackLease() {
        sourcesState(model).setSecrets({{QStringLiteral("slack_user_token"), QStringLiteral("xoxp-lease")},
                                        {QStringLiteral("slack_app_token"), QStringLiteral("xapp-lease")}});
        const BrenvixSession::Renewal renewal{QStringLiteral("R"), w.world.clock.now() + 3600, QStringLiteral("acc"),
                                              {}};
        service::saveBrenvixRenewal(model, renewal);
        saveSecret(model, kSession, Keychain::brenvixSession);
        sourcesState(model).slackIdentity = SlackIdentity{"U1", "T1", "https://t1.slack.com/"};
        // The lambda reads the member when it is called, so a test can set idle after construction
        // and the next lease request sees the new value.
        agentsState(model).secondsIdle = [this] { return idle; };
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    }
    // Runs after each test's body and looks for the session token in what was logged. The members
    // are still alive here, but lines logged while the model is torn down come too late to be
    // checked.
    ~SlackLease() override {
        for (const std::string& line : log.lines)
            EXPECT_EQ(line.find(kSession.toStdString()), std::string::npos) << line;
    }

    // Agrees to data sharing, which moves lease requests to the shared list. The table test undoes
    // it by clearing the version.
    void share() {
        coreState(model).mutatePrefs([](Preferences& p) {
            p.dataSharingAgreedAt = Timestamp{1};
            p.dataSharingVersion = 4;
        });
    }
    // Asks for workspace T1 and waits for the answer. It calls the lease question directly,
    // whereas check() goes through the throttled check that also acts on the answer.
    bool ask() { return test::finish(slack::holdsSlackLease(model, QStringLiteral("T1"))); }
    void check() { test::finish(slack::checkSlackLease(model)); }
    // The fake clock and the model's own idea of now have to move together, because ages are
    // judged against the model's time.
    void advance(double seconds) {
        w.world.clock.advance(seconds);
        test::setNow(model, w.world.clock.now());
    }
    // Counts both paths, so zero means that neither was asked.
    int asked() const { return w.server.count(kLease) + w.server.count(kLeases); }
    // The "active" of every lease request, in order.
    std::vector<bool> actives() const {
        std::vector<bool> out;
        for (const FakeHttpServer::Request& r : w.server.requests())
            if (r.path == kLease || r.path == kLeases)
                out.push_back(r.json().value("active").toBool());
        return out;
    }
    // Puts one agent question into the model, asked secondsAgo before now. The key is fixed, so a
    // second call replaces the first relay instead of adding another.
    void relayAsked(double secondsAgo, bool settled) {
        AgentRelay relay;
        relay.channel = QStringLiteral("D1");
        relay.askedAt = coreState(model).exactNow - secondsAgo;
        if (settled)
            relay.settled = QStringLiteral("answered");
        coreState(model).agentRelays[QStringLiteral("r")] = relay;
    }

    // Declared before the world, so capturing starts before the model is built and ends after it
    // is gone.
    test::LogCapture log;
    test::ServedModelWithSecrets w;
    // Refers into w and so has to be declared after it.
    AppModel& model = *w.model;
    double idle = 10;
};

// The service's answers, with the "active" each request carried.
TEST_F(SlackLease, WhatEachAnswerOfTheServiceMeans) {
    // The closedPort rows take the same route as own, but nothing listens at the other end.
    enum class Path { own, shared, closedPort };
    // An open question counts as activity even when the user is away; a settled one does not.
    enum class Relay { none, fourMinutesOpen, settledAMinuteAgo };
    struct Row {
        const char* name;
        Path path;
        Reply reply;
        // Seconds without input. The rows at 89 and 90 pin the edge: with no relay, 89 still sends
        // active as true and 90 sends it as false.
        double idle;
        // Matters in the rows idle for 120 seconds: a question open for four minutes turns active
        // to true, while one settled a minute ago leaves it false.
        Relay relay;
        // With no earlier answer to fall back on, a refused session, a failing service and a
        // closed port all leave the lease here. So does a "mine" that is text instead of a
        // boolean.
        bool held;
        // Empty whenever this computer holds. When another one holds but gives no name, a general
        // phrase takes its place.
        std::optional<QString> heldBy;
        std::optional<bool> active; // none: no request reached the service
    } const rows[] = {
        {"mine", Path::own, Reply::json(200, R"({"mine":true})"), 10, Relay::none, true, {}, true},
        {"held with a name", Path::own, Reply::json(200, R"({"mine":false,"holder":"Work Mac"})"), 120, Relay::none,
         false, QStringLiteral("Work Mac"), false},
        {"held without a name", Path::own, Reply::json(200, R"({"mine":false})"), 120, Relay::fourMinutesOpen, false,
         QStringLiteral("another computer"), true},
        {"mine as a string", Path::own, Reply::json(200, R"({"mine":"true","holder":"Work Mac"})"), 120,
         Relay::settledAMinuteAgo, true, {}, false},
        {"session refused", Path::own, Reply::json(401, R"({"error":"unauthorized"})"), 89, Relay::none, true, {}, true},
        {"service failing", Path::own, Reply::json(500, "{}"), 90, Relay::none, true, {}, false},
        {"closed port", Path::closedPort, Reply::json(200, R"({"mine":false})"), 10, Relay::none, true, {}, {}},
        {"shared, held elsewhere", Path::shared,
         Reply::json(200, R"({"leases":[{"scope":"slack:T1","mine":false,"holder":"Work Mac"}]})"), 120,
         Relay::fourMinutesOpen, false, QStringLiteral("Work Mac"), true},
        {"shared, held elsewhere unnamed", Path::shared,
         Reply::json(200, R"({"leases":[{"scope":"slack:T1","mine":false}]})"), 10, Relay::none, false,
         QStringLiteral("another computer"), true},
        {"shared, lease run out", Path::shared,
         Reply::json(200, R"({"leases":[{"scope":"slack:T1","mine":false,"holder":"Work Mac","expiresIn":0}]})"), 120,
         Relay::none, true, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        w.server.clearRequests();
        // The clock stands still between rows, so an answer kept from an earlier row would still
        // be fresh. The false from "held without a name", for example, could then decide the
        // failure rows.
        sourcesState(model).slackLeaseKept.clear();
        // The shared list and the time it was read are dropped too, so that each shared row has to
        // fetch its own.
        syncState(model).setSourceLeases({});
        syncState(model).leasesCheckedAt.reset();
        coreState(model).agentRelays.clear();
        // A leftover holder, so that rows expecting none prove that asking clears it.
        sourcesState(model).setSlackHeldBy(QStringLiteral("stale"));
        coreState(model).mutatePrefs([](Preferences& p) { p.dataSharingVersion.reset(); });
        if (row.path == Path::shared)
            share();
        w.server.on("POST", row.path == Path::shared ? kLeases : kLease, row.reply);
        // Listening on port 0 lets the system pick a free port. Closing it again leaves an address
        // where a connection is refused, which gives a failure without any HTTP answer.
        QTcpServer closed;
        if (row.path == Path::closedPort) {
            ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
            const quint16 port = closed.serverPort();
            closed.close();
            sourcesState(model).brenvixServer.base =
                Url(QStringLiteral("http://127.0.0.1:%1/brenvix").arg(port));
        } else {
            // Set again for each row, since a closed-port row leaves the base pointing at the dead
            // port.
            sourcesState(model).brenvixServer.base = Url(w.server.url(QStringLiteral("/brenvix")).toString());
        }
        idle = row.idle;
        if (row.relay != Relay::none)
            relayAsked(row.relay == Relay::fourMinutesOpen ? 240 : 60, row.relay == Relay::settledAMinuteAgo);

        EXPECT_EQ(ask(), row.held);
        EXPECT_EQ(sourcesState(model).slackHeldBy(), row.heldBy);
        // The check time is recorded for failures as well, even when no request reached the
        // service.
        EXPECT_EQ(sourcesState(model).slackLeaseCheckedAt, coreState(model).exactNow);
        if (row.active)
            EXPECT_EQ(actives(), std::vector<bool>{*row.active});
        else
            EXPECT_TRUE(actives().empty());
        // Only rows that reached Slack's own lease call are checked for the session as bearer
        // token.
        if (row.path == Path::own && row.active) {
            EXPECT_EQ(w.server.requests().back().header("Authorization"), "Bearer " + kSession.toUtf8());
        }
    }
}

TEST_F(SlackLease, WithoutTheServiceOrInDemoModeThisComputerHoldsWithoutAsking) {
    sourcesState(model).setSlackHeldBy(QStringLiteral("Work Mac"));
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    EXPECT_TRUE(ask());
    EXPECT_EQ(sourcesState(model).slackHeldBy(), std::nullopt);
    // Demo mode goes off again so that the second half depends on the renewal alone.
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    saveSecret(model, QString(), Keychain::brenvixRenewal);
    sourcesState(model).setSlackHeldBy(QStringLiteral("Work Mac"));
    EXPECT_TRUE(ask());
    EXPECT_EQ(sourcesState(model).slackHeldBy(), std::nullopt);
    EXPECT_EQ(asked(), 0);
    // No check time is recorded when nothing was asked, so these cases don't start the one-minute
    // throttle.
    EXPECT_FALSE(sourcesState(model).slackLeaseCheckedAt);
}

// A failed call must not start a second socket beside the holder's: the
// last answer stands while it is under five minutes old; with none, or an
// older one, this computer holds (the holder may have gone off while the
// service is down).
TEST_F(SlackLease, AFailedCallKeepsTheLastAnswerForFiveMinutes) {
    w.server.on("POST", kLease, Reply::json(200, R"({"mine":false,"holder":"Work Mac"})"));
    EXPECT_FALSE(ask());
    w.server.on("POST", kLease, Reply::json(500, "{}"));
    // One second short of five minutes after the answer, so the kept holder still counts.
    advance(299);
    EXPECT_FALSE(ask());
    EXPECT_EQ(sourcesState(model).slackHeldBy(), QStringLiteral("Work Mac"));
    // Another workspace never had an answer.
    EXPECT_TRUE(test::finish(slack::holdsSlackLease(model, QStringLiteral("T2"))));
    // Five minutes after the last answer, failed calls no longer leave Slack
    // to the other computer.
    advance(1);
    // At exactly 300 seconds the kept answer has run out. The failed call at 299 did not extend
    // it: the age counts from the last real answer.
    EXPECT_TRUE(ask());
    EXPECT_EQ(sourcesState(model).slackHeldBy(), std::nullopt);
    advance(3600);
    EXPECT_TRUE(ask());
    // An answer again holds for five minutes more.
    w.server.on("POST", kLease, Reply::json(200, R"({"mine":false,"holder":"Work Mac"})"));
    EXPECT_FALSE(ask());
    w.server.on("POST", kLease, Reply::json(500, "{}"));
    advance(120);
    EXPECT_FALSE(ask());
    EXPECT_EQ(sourcesState(model).slackHeldBy(), QStringLiteral("Work Mac"));
    // Seven asks, seven requests: the first answer, the failures at 299 seconds, for T2, at 300
    // seconds and an hour later, the second answer and the failure after it. The question itself
    // is never throttled; only the check is.
    EXPECT_EQ(w.server.count(kLease), 7);
    EXPECT_TRUE(log.all().contains(QStringLiteral("couldn't ask the Slack lease: Brenvix answered 500")))
        << log.all().toStdString();
}

TEST_F(SlackLease, LosingTheLeaseStopsTheSocketAndGettingItStartsOne) {
    w.server.on("POST", kLease, Reply::json(200, R"({"mine":false,"holder":"Work laptop"})"));
    sourcesState(model).slackHolding = true;
    // The model gets a copy of this handle and both share one cancel state, so the test can still
    // see the cancellation after the model has let go of its copy.
    const TaskHandle socket;
    sourcesState(model).slackTask = socket;
    // A pending catch-up retry belongs to the connection and must go with it, or it would fire on
    // a computer that no longer holds Slack.
    sourcesState(model).slackCatchUpRetryAt = coreState(model).exactNow + 60;
    sourcesState(model).slackCatchUpTries = 2;
    check();
    EXPECT_TRUE(socket.isCancelled());
    EXPECT_FALSE(sourcesState(model).slackTask);
    EXPECT_FALSE(sourcesState(model).slackHolding);
    EXPECT_FALSE(sourcesState(model).slackCatchUpRetryAt);
    EXPECT_EQ(sourcesState(model).slackCatchUpTries, 0);
    EXPECT_EQ(sourcesState(model).slackStatus(), QStringLiteral("Connected on Work laptop"));
    EXPECT_EQ(sourcesState(model).slackHeard.at("T1"), coreState(model).exactNow);

    // Within the minute the check asks nothing, from the cycle or the tick.
    w.server.on("POST", kLease, Reply::json(200, R"({"mine":true})"));
    // One second short of the minute since the last check.
    advance(59);
    check();
    slack::slackLeaseTick(model);
    // A second lease request would be on the wire by now.
    test::spinUntil([] { return false; }, 50);
    // The tick doesn't wait for its request, so the count means something only after the short
    // spin above.
    EXPECT_EQ(asked(), 1);
    // An agent's question relayed to Slack clears the throttle.
    w.server.on("GET", QStringLiteral("/slack/api/auth.test"),
                Reply::json(200, R"({"ok":true,"user_id":"U1","team_id":"T1"})"));
    sourcesState(model).slackLeaseCheckedAt.reset();
    check();
    EXPECT_EQ(asked(), 2);
    EXPECT_EQ(sourcesState(model).slackStatus(), QStringLiteral("Connecting\u2026"));
    EXPECT_TRUE(sourcesState(model).slackTask);
    EXPECT_EQ(sourcesState(model).slackHeldBy(), std::nullopt);

    // A minute on, once the new connection knows who the user is, the tick
    // asks again by itself.
    ASSERT_TRUE(test::spinUntil([&] { return sourcesState(model).slackIdentity.has_value(); }));
    // Sixty seconds after the second request, which is exactly when the throttle opens; at 59 it
    // was still shut.
    advance(60);
    slack::slackLeaseTick(model);
    ASSERT_TRUE(test::spinUntil([&] { return asked() == 3; }));
}

TEST_F(SlackLease, AnAnswerThatComesAfterTheWorkspaceChangedIsIgnored) {
    sourcesState(model).slackHolding = true;
    const TaskHandle socket;
    sourcesState(model).slackTask = socket;
    sourcesState(model).setSlackStatus(QStringLiteral("Connected"));
    // The handler runs while the check waits for its answer, so the workspace turns from T1 to T2
    // between the question and the reply.
    w.server.on("POST", kLease, [this](const FakeHttpServer::Request&) {
        sourcesState(model).slackIdentity = SlackIdentity{"U9", "T2", "https://t2.slack.com/"};
        return Reply::json(200, R"({"mine":false,"holder":"Work Mac"})");
    });
    check();
    EXPECT_EQ(asked(), 1);
    // Applied to T2, the refusal would have stopped a connection it says nothing about. Socket,
    // holding flag, holder and status all stay as they were.
    EXPECT_FALSE(socket.isCancelled());
    EXPECT_TRUE(sourcesState(model).slackHolding);
    EXPECT_EQ(sourcesState(model).slackHeldBy(), std::nullopt);
    EXPECT_EQ(sourcesState(model).slackStatus(), QStringLiteral("Connected"));
}

} // namespace
} // namespace brx::slack_lease

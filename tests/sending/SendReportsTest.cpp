// Send reports delivered to the fake service (each report once per run, the
// seven-day rule, the signed-in account only, a run that picks up what is
// recorded meanwhile, the last delivery at sign-out), the sealed file, and
// clearing sends that may have gone.

#include "sending/SendReports.h"

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/MayHaveGone.h"
#include "model/records/SendReport.h"
#include "model/records/SendReportsFile.h"

#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "model/TickGate.h"
#include "model/records/ClaimName.h"
#include "service/BrenvixSignIn.h"
#include "service/ServiceSession.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ServedModel.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using ServiceReply = FakeHttpServer::Reply;

// Checks the delivery of send reports from both ends: which claim posts reach a fake service, and
// which reports remain in the model afterwards. A test seeds the kept list, scripts one reply for
// each card's path, runs a delivery and compares what was offered with what is left. Two clocks
// matter: ages and due times follow the model's exactNow, which tests set directly, while a call's
// time-out follows the served world's clock. A model rebuilt over the same folder and secret store
// shows what really reached the disk. Seven days are 7 * 24 * 3600 = 604800 seconds, the age limit
// used throughout.
constexpr double kWeek = 604800;

// offered() takes this shape apart again, so the card must stay the last segment but one: "c1"
// gives /brenvix/api/cards/c1/claim, and section -2 of that is "c1".
QString claimPath(const char* card) { return QStringLiteral("/brenvix/api/cards/%1/claim").arg(QLatin1String(card)); }

class SendReports : public test::TempHome {
protected:
    // The key cache is static, so it outlives a single model. It is emptied here and again in
    // TearDown, so that a key cached under one test's secret store is not used with the next
    // one's.
    void SetUp() override {
        TempHome::SetUp();
        LocalCipher::resetKeyCacheForTesting();
        secrets.install();
        folder = dataHome() + QStringLiteral("/Brenvix");
        QDir().mkpath(folder);
        served = std::make_unique<test::ServedModel>(&secrets, folder);
        signIn(QStringLiteral("T1"), QStringLiteral("acc"));
    }
    void TearDown() override {
        // The served model holds a pointer to the secret store and works in the temporary folder,
        // so it goes before either of them.
        served.reset();
        LocalCipher::resetKeyCacheForTesting();
        TempHome::TearDown();
    }

    AppModel& model() { return *served->model; }
    FakeHttpServer& server() { return served->server; }
    double now() { return coreState(model()).exactNow.seconds; }
    // Being signed in takes two secrets: the renewal record, which names the account, and the
    // session token. Reports are matched against that account. Calling this again restores
    // whichever of the two a test has blanked.
    void signIn(const QString& token, const QString& account) {
        service::saveBrenvixRenewal(model(),
                                    BrenvixSession::Renewal{QStringLiteral("R"), Timestamp{now() + 3600}, account, {}});
        saveSecret(model(), token, Keychain::brenvixSession);
    }
    // A report of `card`, `age` seconds old, under `account`.
    SendReport report(const char* card, double age = 0, std::optional<QString> account = QStringLiteral("acc")) {
        // The defaults make a report that can go at once: no age, and the account that SetUp signs
        // in. Pass std::nullopt for a report without an account. Two calls with equal arguments at
        // the same exactNow give equal reports, which the comparisons with kept() rely on.
        SendReport r;
        r.card = QString::fromLatin1(card);
        r.step = SendReport::Step::sent;
        r.name = ClaimName{QStringLiteral("s-") + r.card, QStringLiteral("a1"), 120, std::nullopt};
        r.sentId = QStringLiteral("g-") + r.card;
        r.account = std::move(account);
        r.at = Timestamp{now() - age};
        return r;
    }
    // Replaces the reports but loads the file first, so entries in mayHaveGone survive. The
    // sealed-file test needs this, as it records such an entry before calling keep().
    void keep(std::vector<SendReport> reports) {
        SendReportsFile file = sending::loadedSendReports(model());
        file.reports = std::move(reports);
        sending::saveSendReports(model(), std::move(file));
    }
    std::vector<SendReport> kept() { return sending::loadedSendReports(model()).reports; }
    void deliver() { test::finish(sending::deliverSendReports(model())); }
    // The cards of the step reports the service got, in order.
    TextList offered() {
        // A request counts from its arrival, even if its reply hangs or the connection closes.
        // Paths that don't end in /claim, such as the session's DELETE, are left out.
        TextList cards;
        for (const FakeHttpServer::Request& r : server().requests())
            if (r.path.endsWith(QLatin1String("/claim")))
                cards.push_back(r.path.section(u'/', -2, -2));
        return cards;
    }

    test::FakeSecretStore secrets;
    QString folder;
    std::unique_ptr<test::ServedModel> served;
};

TEST_F(SendReports, ARunOffersEachReportOfTheAccountOnceAndKeepsWhatWasNotTaken) {
    // Cards that should not be offered get a 200 as well. If one were sent by mistake, it would
    // show in offered() and vanish from kept(), not pass as a failed call.
    for (const char* card : {"taken", "week", "old", "none", "other", "refused", "gone"})
        server().on("POST", claimPath(card), ServiceReply::json(200, "{}"));
    server().on("POST", claimPath("refused"), ServiceReply::json(503, R"({"error":"busy"})"));
    server().on("POST", claimPath("gone"), ServiceReply::json(404, "{}"));
    // The two ages sit on either side of the limit: exactly 604800 seconds still goes, 604800.5
    // does not.
    const SendReport taken = report("taken"), week = report("week", kWeek), old = report("old", kWeek + 0.5),
                     none = report("none", 0, std::nullopt), other = report("other", 0, QStringLiteral("acc-2")),
                     refused = report("refused"), gone = report("gone");
    // The report for "taken" is in the list twice, with equal contents, and should cost one
    // request.
    keep({taken, week, old, none, taken, other, refused, gone});

    deliver();

    // Equal reports are offered once and go together; one more than seven
    // days old goes unsent; another account's and one without an account
    // wait; a refusal for now waits and the run goes on.
    EXPECT_EQ(offered(), (TextList{"taken", "week", "refused", "gone"}));
    // The two refusals part here: the 503 leaves its report waiting, while the 404 is final and
    // its report is dropped like a delivered one.
    EXPECT_EQ(kept(), (std::vector{none, other, refused}));
    const FakeHttpServer::Request& first = server().requests().front();
    EXPECT_EQ(first.header("Authorization"), "Bearer T1");
    // The whole body is compared, so the name's expiresIn, the account and the time must stay out
    // of the post.
    EXPECT_EQ(first.json(), (QJsonObject{{"step", "sent"}, {"send", "s-taken"}, {"attempt", "a1"}, {"sentId", "g-taken"}}));
    EXPECT_EQ(syncState(model()).sendReportsTriedAt, coreState(model()).exactNow);
    EXPECT_FALSE(syncState(model()).deliveringSendReports);

    // Once more than seven days old, the waiting ones go too, unsent.
    server().clearRequests();
    // The three waiting reports are now kWeek + 1 seconds old. Age is enough to drop them, even
    // those whose account doesn't match or is absent.
    coreState(model()).exactNow = Timestamp{now() + kWeek + 1};
    deliver();
    EXPECT_TRUE(offered().empty());
    EXPECT_TRUE(kept().empty());
}

TEST_F(SendReports, AFailedCallEndsTheRunAndLeavesTheRest) {
    // Neither failure gives an HTTP answer, unlike the 503 above, after which the run goes on to
    // the next report.
    for (ServiceReply failure : {ServiceReply::close(), ServiceReply::hang()}) {
        server().clearRequests();
        server().on("POST", claimPath("first"), failure);
        server().on("POST", claimPath("second"), ServiceReply::json(200, "{}"));
        keep({report("first"), report("second")});
        auto run = sending::deliverSendReports(model());
        // The clock moves only once the request has arrived, so that the hanging call is already
        // waiting when its time-out passes. With the closed connection the advance changes nothing
        // that is checked.
        ASSERT_TRUE(test::spinUntil([&] { return !offered().empty(); }));
        served->world.clock.advance(30); // the call's time-out
        test::finish(std::move(run));
        EXPECT_EQ(offered(), TextList{"first"});
        // The second report was not offered, and the first stays too, because a call without an
        // answer doesn't tell whether the report was taken.
        EXPECT_EQ(kept().size(), 2u);
        EXPECT_FALSE(syncState(model()).deliveringSendReports);
    }
}

TEST_F(SendReports, AReportRecordedDuringARunGoesInThatRun) {
    server().on("POST", claimPath("first"), [&](const FakeHttpServer::Request&) {
        // The recording is handed off and not waited for: this handler still has to return the
        // reply that the current run is waiting on.
        handOff(sending::recordSendReport(model(), report("later")), "recorded meanwhile");
        return ServiceReply::json(200, "{}");
    });
    server().on("POST", claimPath("later"), ServiceReply::json(200, "{}"));
    keep({report("first")});
    deliver();
    // Exactly one request for "later" shows that recording during a run adds to that run and
    // doesn't start a second one beside it.
    EXPECT_EQ(offered(), (TextList{"first", "later"}));
    EXPECT_TRUE(kept().empty());
}

TEST_F(SendReports, RecordingDeliversAtOnceAndTheTickEveryThirtySecondsAtMost) {
    // A refusal for now keeps the report, so the later ticks have something to offer.
    server().on("POST", claimPath("c1"), ServiceReply::json(503, R"({"error":"busy"})"));
    test::finish(sending::recordSendReport(model(), report("c1")));
    EXPECT_EQ(offered(), TextList{"c1"});
    EXPECT_EQ(kept().size(), 1u);

    // Sets the time relative to the last try, so each call measures its own interval. The tick
    // returns no task to wait on, hence the wait on the delivering flag, which is already false if
    // the tick started nothing.
    const auto tickAfter = [&](double seconds) {
        coreState(model()).exactNow = Timestamp{syncState(model()).sendReportsTriedAt->seconds + seconds};
        server().clearRequests();
        sending::deliverSendReportsIfDue(model());
        EXPECT_TRUE(test::spinUntil([&] { return !syncState(model()).deliveringSendReports; }))
            << "the delivery never ended";
        return offered().size();
    };
    EXPECT_EQ(tickAfter(29.5), 0u);
    // The limit is inclusive: 29.5 seconds after the last try is too soon, 30 is due.
    EXPECT_EQ(tickAfter(30), 1u);
}

TEST_F(SendReports, WithoutASessionNothingIsOfferedOrDropped) {
    server().on("POST", claimPath("c1"), ServiceReply::json(200, "{}"));
    // The second report is past the age limit, yet it must stay: without a session the run doesn't
    // drop by age either.
    keep({report("c1"), report("old", kWeek + 1)});
    struct Case {
        const char* what;
        std::function<void()> signOut;
    };
    const Case cases[] = {
        {"no token", [&] { saveSecret(model(), QString(), Keychain::brenvixSession); }},
        {"no renewal record", [&] { saveSecret(model(), QString(), Keychain::brenvixRenewal); }},
    };
    for (const Case& c : cases) {
        // Each row blanks one of the two secrets, so both are put back first and the row tests
        // that single gap.
        signIn(QStringLiteral("T1"), QStringLiteral("acc"));
        c.signOut();
        deliver();
        EXPECT_TRUE(offered().empty()) << c.what;
        EXPECT_EQ(kept().size(), 2u) << c.what;
        // The attempt is stamped although nothing went, so the tick's thirty-second wait applies
        // to a signed-out run as well.
        EXPECT_EQ(syncState(model()).sendReportsTriedAt, coreState(model()).exactNow) << c.what;
    }
}

// Signing out while a run waits on the service: the sign-out waits for that
// run, offers what it left with the outgoing token, and only then ends the
// session.
TEST_F(SendReports, SigningOutDeliversTheLastReportsBeforeTheSessionEnds) {
    // The handler reads this at each request: the first offer of "first" hangs, and once the flag
    // is set the next one is accepted.
    bool answerFirst = false;
    server().on("POST", claimPath("first"), [&](const FakeHttpServer::Request&) {
        return answerFirst ? ServiceReply::json(200, "{}") : ServiceReply::hang();
    });
    server().on("POST", claimPath("second"), ServiceReply::json(200, "{}"));
    server().on("DELETE", QStringLiteral("/brenvix/api/session"), ServiceReply::json(200, "{}"));
    keep({report("first"), report("second")});
    auto running = sending::deliverSendReports(model());
    ASSERT_TRUE(test::spinUntil([&] { return offered().size() == 1; }));

    const std::optional<TaskHandle> signingOut = service::signOutOfBrenvix(model());
    ASSERT_TRUE(signingOut);
    // Set before the clock moves, since the sign-out may offer the report again as soon as the
    // timed-out run ends.
    answerFirst = true;
    served->world.clock.advance(30); // the running run's call times out: it ends
    test::finish(std::move(running));
    // The handle goes in as a parameter, so the coroutine's frame has its own copy and doesn't
    // depend on the lambda object.
    test::finish([](TaskHandle h) -> QCoro::Task<> { co_await h.finished(); }(*signingOut));

    TextList calls;
    for (const FakeHttpServer::Request& r : server().requests()) {
        calls.push_back(QString::fromLatin1(r.method) + u' ' + r.path);
        EXPECT_EQ(r.header("Authorization"), "Bearer T1");
    }
    // "first" appears twice: once in the run that timed out, once in the sign-out's own delivery.
    // The DELETE must come last, as the posts before it need the session.
    EXPECT_EQ(calls, (TextList{"POST " + claimPath("first"), "POST " + claimPath("first"),
                               "POST " + claimPath("second"), "DELETE /brenvix/api/session"}));
    EXPECT_TRUE(kept().empty());
}

TEST_F(SendReports, TheFileIsSealedReadOnceAndSetAsideWhenItCannotBeRead) {
    const QString path = folder + QStringLiteral("/send-reports.json");
    MayHaveGone entry;
    entry.card = QStringLiteral("c1");
    entry.rfcMessageId = QStringLiteral("<m1@x>");
    entry.since = coreState(model()).exactNow;
    sending::recordMayHaveGone(model(), entry);
    keep({report("c1", 0, std::nullopt)});
    QFile sealed(path);
    ASSERT_TRUE(sealed.open(QIODevice::ReadOnly));
    EXPECT_FALSE(sealed.readAll().contains("<m1@x>"));

    // A new model on the same folder has nothing in memory, so what it returns was read from the
    // file. It needs the same secret store to open the seal.
    served = std::make_unique<test::ServedModel>(&secrets, folder);
    // The expected report is built anew with the rebuilt model's time, so this also relies on both
    // models starting at the same exactNow.
    EXPECT_EQ(kept(), std::vector{report("c1", 0, std::nullopt)});
    EXPECT_EQ(sending::loadedSendReports(model()).mayHaveGone, std::vector{entry});

    // A step this version does not know: the whole file is set aside.
    QFile plain(path);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly | QIODevice::Truncate));
    plain.write(R"({"reports":[{"card":"c","step":"resent","at":1}],"mayHaveGone":[]})");
    plain.close();
    served = std::make_unique<test::ServedModel>(&secrets, folder);
    // No report survives from the bad file, and its old path is free again; the contents remain in
    // the folder under a name containing "unreadable".
    EXPECT_TRUE(kept().empty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*unreadable*")}).size(), 1);
}

TEST_F(SendReports, WithoutAFileEverythingStaysInMemory) {
    // Both are cleared: the first takes away the place to write, the second any list already
    // loaded.
    syncState(model()).sendReportsURL.reset();
    syncState(model()).sendReports.reset();
    server().on("POST", claimPath("c1"), ServiceReply::json(503, R"({"error":"busy"})"));
    test::finish(sending::recordSendReport(model(), report("c1")));
    EXPECT_EQ(offered(), TextList{"c1"});
    EXPECT_EQ(kept().size(), 1u);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/send-reports.json")));
}

TEST_F(SendReports, ClearingSendsThatMayHaveGone) {
    const auto entry = [&](const char* card, std::optional<QString> what) {
        MayHaveGone e;
        e.card = QString::fromLatin1(card);
        e.since = coreState(model()).exactNow;
        e.what = std::move(what);
        return e;
    };
    // The rows below name what is left by index in this list: 0 is a plain entry, 1 the recap, 2
    // and 3 the hand-offs, and 4 belongs to another card.
    const std::vector<MayHaveGone> all{entry("c1", std::nullopt), entry("c1", QStringLiteral("recap")),
                                       entry("c1", QStringLiteral("handoff:ann@x.com")),
                                       entry("c1", QStringLiteral("handoff:bo@x.com")), entry("c2", std::nullopt)};
    struct Case {
        const char* what;
        std::function<void()> clear;
        std::vector<size_t> left;
    };
    // Clearing a whole card takes entries with and without a purpose. Clearing one guarded send
    // takes the exact match "recap", index 1, and clearing hand-offs takes both entries that start
    // with "handoff:", whoever they went to.
    const Case cases[] = {
        {"all of a card", [&] { sending::clearMayHaveGone(model(), QStringLiteral("c1")); }, {4}},
        {"a guarded send", [&] { sending::clearGuardedMayHaveGone(model(), QStringLiteral("c1"), QStringLiteral("recap")); },
         {0, 2, 3, 4}},
        {"the hand-offs", [&] { sending::clearHandOffMayHaveGone(model(), QStringLiteral("c1")); }, {0, 1, 4}},
        {"nothing of another card", [&] { sending::clearHandOffMayHaveGone(model(), QStringLiteral("c3")); },
         {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        // Saving a whole new file for each row undoes what the row before it cleared.
        SendReportsFile file;
        file.mayHaveGone = all;
        sending::saveSendReports(model(), file);
        c.clear();
        std::vector<MayHaveGone> expected;
        for (size_t i : c.left)
            expected.push_back(all[i]);
        EXPECT_EQ(sending::loadedSendReports(model()).mayHaveGone, expected) << c.what;
    }
}

} // namespace
} // namespace brx

// The usage reporter against a fake analytics service on 127.0.0.1, on a
// fake clock: when batches go, what they carry, and what stays queued.

#include "data/UsageReporter.h"
#include "foundation/HttpClient.h"
#include "model/TickGate.h"
#include "platform/UserDefaults.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// The reporter's endpoint and the routes set on the fake server are both built from this path, so
// that a send meets the scripted reply.
const QString kBatch = QStringLiteral("/batch/");

// Runs the reporter over real local HTTP while time moves by clock.advance. Reporters get the
// addresses of clock and http, and their sharing check holds the fixture's own address, so they
// must end before the fixture does. Tests keep them in local variables, which do.
struct Reporting : ::testing::Test {
    QTemporaryDir dir;
    test::FakeClock clock;
    HttpClient http{clock};
    FakeHttpServer fake;
    bool sharing = true;

    // Reporters made within one test share this file, which is how a second one can stand for the
    // next run of the app.
    QString storePath() const { return dir.filePath(QStringLiteral("usage.json")); }
    UserDefaults store() const { return UserDefaults(storePath()); }

    // Making a reporter also loads the stored queue, so anything it should find must be written
    // before this call. Passing nullopt gives a reporter without a key.
    std::unique_ptr<UsageReporter> reporter(std::optional<QString> key = QStringLiteral("phc_test")) {
        UsageReporter::Setup setup;
        setup.key = std::move(key);
        setup.storePath = storePath();
        setup.endpoint = fake.url(kBatch);
        setup.clock = &clock;
        setup.http = &http;
        auto r = std::make_unique<UsageReporter>(std::move(setup));
        // Reads the fixture's flag at the time of asking, so a test can switch sharing on or off
        // under a living reporter.
        r->isSharing = [this] { return sharing; };
        return r;
    }

    // The names count up from e0, which lets a test tell from a name which events were kept or
    // dropped.
    void track(UsageReporter& r, int n) {
        for (int i = 0; i < n; ++i)
            r.track(QStringLiteral("e%1").arg(i), {{QStringLiteral("n"), qint64(i)}});
    }

    // A stored queue of `n` events, as an earlier run left it.
    void storeQueue(int n) {
        // The ids are stored in upper case while the request carries them in lower case, so a test
        // comparing the two has to bring them to one case.
        std::vector<UsagePending> queue;
        for (int i = 0; i < n; ++i)
            queue.push_back({QStringLiteral("old%1").arg(i), QStringLiteral("install"), Timestamp{double(i)}, {},
                             QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()});
        ASSERT_TRUE(store().set(QStringLiteral("usageQueue"), UsageReporter::encodeQueue(queue)));
    }

    // Waits for the requests under way to end.
    void settle(UsageReporter& r) {
        // Lets work that is already posted start first. Otherwise isSendingNow could still be
        // false for a send about to begin, and the wait would end too early. The second round lets
        // what follows a finished request run.
        QCoreApplication::processEvents();
        ASSERT_TRUE(test::spinUntil([&] { return !r.isSendingNow(); }));
        QCoreApplication::processEvents();
    }

    QJsonArray batchOf(std::size_t request) const { return fake.requests().at(request).json()["batch"].toArray(); }
    // Keeps the order of the batch, so equal lists mean the same events in the same sequence.
    static QStringList uuids(const QJsonArray& batch) {
        QStringList out;
        for (const QJsonValue& e : batch)
            out << e["uuid"].toString();
        return out;
    }
};

TEST_F(Reporting, BatchesGoFromTwentyEventsAtOnceElseThirtySecondsLater) {
    struct Case {
        int events;
        int requestsAtOnce;
        int requestsAfter29s;
    };
    // Nineteen events wait the full 30 seconds, 29 and then 1. Twenty go at once, and the later
    // steps must not bring a second request. Either way exactly one request has been made at the
    // end.
    for (const Case c : {Case{19, 0, 0}, Case{20, 1, 1}}) {
        fake.clearRequests();
        fake.on("POST", kBatch, Reply::json(200, "{}"));
        auto r = reporter();
        track(*r, c.events);
        settle(*r);
        EXPECT_EQ(int(fake.requests().size()), c.requestsAtOnce) << c.events;
        clock.advance(29);
        settle(*r);
        EXPECT_EQ(int(fake.requests().size()), c.requestsAfter29s) << c.events;
        clock.advance(1);
        settle(*r);
        ASSERT_EQ(fake.requests().size(), 1u) << c.events;
        EXPECT_EQ(batchOf(0).size(), c.events);
        EXPECT_TRUE(r->pending().empty());
        // Both cases use the same store file, so nothing may be left for the next reporter to
        // load.
        r->discardQueue();
    }
}

TEST_F(Reporting, AStoredQueueOf250GoesAs100Then100Then50ThirtySecondsApart) {
    storeQueue(250);
    fake.on("POST", kBatch, Reply::json(200, "{}"));
    auto r = reporter();
    ASSERT_EQ(r->pending().size(), 250u);
    // One flush sends one batch of at most 100 events, although 250 are waiting. The remainder
    // follows by the clock.
    test::finish(r->flush());
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(batchOf(0).size(), 100);
    // The oldest events go first, so the batches start at old0 and old100.
    EXPECT_EQ(batchOf(0)[0].toObject()["event"].toString(), QStringLiteral("old0"));
    clock.advance(29.9);
    // At 29.9 seconds the next batch must still be waiting; the 0.1 added below completes the 30.
    settle(*r);
    EXPECT_EQ(fake.requests().size(), 1u);
    clock.advance(0.1);
    settle(*r);
    ASSERT_EQ(fake.requests().size(), 2u);
    EXPECT_EQ(batchOf(1).size(), 100);
    EXPECT_EQ(batchOf(1)[0].toObject()["event"].toString(), QStringLiteral("old100"));
    clock.advance(30);
    settle(*r);
    ASSERT_EQ(fake.requests().size(), 3u);
    EXPECT_EQ(batchOf(2).size(), 50);
    EXPECT_TRUE(r->pending().empty());
    clock.advance(60);
    settle(*r);
    // An empty queue makes no request, even after two more intervals.
    EXPECT_EQ(fake.requests().size(), 3u);
}

// What the service answers decides whether the batch left the queue; a batch
// that failed goes again with the same ids, and a connection that broke after
// the request was read is never sent again by itself.
TEST_F(Reporting, OnlyATwoHundredAnswerRemovesTheBatch) {
    // This server would accept a batch, so a redirect that was followed would show up in its list
    // of requests.
    FakeHttpServer elsewhere;
    elsewhere.on("POST", kBatch, Reply::json(200, "{}"));
    struct Case {
        const char* name;
        Reply reply;
        bool delivered;
    };
    // Any status in the rows below 300 that comes with a complete answer counts as delivered. The
    // last row shows that a 200 alone is not enough: its body breaks off, so the batch stays.
    const Case cases[] = {
        {"200", Reply::json(200, "{}"), true},
        {"204", Reply::json(204, ""), true},
        {"500", Reply::json(500, "{\"error\":\"x\"}"), false},
        {"302 to another port", Reply::redirect(302, elsewhere.url(kBatch).toEncoded()), false},
        {"connection closed after the request", Reply::close(), false},
        {"answer cut short", Reply::cutShort(Reply::json(200, "{\"status\":\"ok, this is long\"}")), false},
    };
    for (const Case& c : cases) {
        fake.clearRequests();
        fake.on("POST", kBatch, c.reply);
        storeQueue(3);
        auto r = reporter();
        // Taken before the send so that the later comparison covers ids, times and properties, not
        // just the number of events.
        const std::vector<UsagePending> before = r->pending();
        test::finish(r->flush());
        settle(*r);
        ASSERT_EQ(fake.requests().size(), 1u) << c.name << ": sent once, never again by itself";
        if (c.delivered) {
            EXPECT_TRUE(r->pending().empty()) << c.name;
            continue;
        }
        EXPECT_EQ(r->pending(), before) << c.name;
        EXPECT_EQ(elsewhere.requests().size(), 0u) << c.name << ": the key never goes to another host";
        const QStringList first = uuids(batchOf(0));
        // No further send until an event comes, and then only on the schedule.
        clock.advance(120);
        settle(*r);
        EXPECT_EQ(fake.requests().size(), 1u) << c.name;
        fake.on("POST", kBatch, Reply::json(200, "{}"));
        // Twenty new events would normally go at once. After a failure they join the three old
        // ones and wait.
        track(*r, 20);
        settle(*r);
        EXPECT_EQ(fake.requests().size(), 1u) << c.name << ": after a failure sends wait for the schedule";
        clock.advance(30);
        settle(*r);
        ASSERT_EQ(fake.requests().size(), 2u) << c.name;
        EXPECT_EQ(uuids(batchOf(1)).mid(0, 3), first) << c.name;
        // The 3 kept events and the 20 new ones fit into one batch of 23, with the old ones in
        // front.
        EXPECT_EQ(batchOf(1).size(), 23) << c.name;
        EXPECT_TRUE(r->pending().empty()) << c.name;
        r->discardQueue();
    }
}

// The batch's ids are on disk before the request leaves: a run killed while
// the batch may have arrived sends it again under the same ids.
TEST_F(Reporting, TheQueueIsSavedBeforeABatchLeaves) {
    QStringList storedWhenItArrived;
    fake.on("POST", kBatch, [&](const FakeHttpServer::Request&) {
        // Runs while the request is being answered, so it sees the file as it was when the batch
        // arrived. Stored ids are put in lower case to match those in the request.
        const auto data = store().dataValue(QStringLiteral("usageQueue"));
        if (data)
            for (const UsagePending& e : UsageReporter::decodeQueue(*data).value_or(std::vector<UsagePending>{}))
                storedWhenItArrived << e.id->toLower();
        // Closing without an answer leaves the reporter unable to know whether the batch was
        // taken, so it has to keep it.
        return Reply::close();
    });
    auto r = reporter();
    track(*r, 20);
    settle(*r);
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(storedWhenItArrived, uuids(batchOf(0)));
    r.reset(); // killed
    auto restarted = reporter();
    fake.on("POST", kBatch, Reply::json(200, "{}"));
    // Nothing is tracked in this second run, so the twenty ids it sends can come from the store
    // alone.
    test::finish(restarted->flush());
    ASSERT_EQ(fake.requests().size(), 2u);
    EXPECT_EQ(uuids(batchOf(1)), uuids(batchOf(0)));
}

TEST_F(Reporting, AnEventRecordedDuringARequestStaysQueuedAfterItsSuccess) {
    // The handler below captures this variable by reference and calls the reporter through it, so
    // the reporter must live until the request has ended.
    std::unique_ptr<UsageReporter> r = reporter();
    // The event comes while the service reads the batch.
    fake.on("POST", kBatch, [&](const FakeHttpServer::Request&) {
        EXPECT_TRUE(r->isSendingNow());
        // A success may remove just the events that were in the batch. Emptying the whole queue
        // would lose this one: 20 are sent, 21 are queued by then, and 1 must remain.
        r->track(QStringLiteral("late"), {});
        return Reply::json(200, "{}");
    });
    track(*r, 20);
    settle(*r);
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(batchOf(0).size(), 20);
    ASSERT_EQ(r->pending().size(), 1u);
    EXPECT_EQ(r->pending()[0].name, QStringLiteral("late"));
}

// A request the service never answers ends at its 30-second time-out with
// the batch still queued.
TEST_F(Reporting, ARequestWithoutAnswerTimesOutAndKeepsTheBatch) {
    storeQueue(4);
    fake.on("POST", kBatch, Reply::hang());
    auto r = reporter();
    const std::vector<UsagePending> before = r->pending();
    // Starts the send without waiting for it. Waiting here would never end, as the server stays
    // silent and the fake clock moves only further down.
    handOff(r->flush(), "test send");
    // The request has to be under way before the clock moves, so that the 29 seconds count against
    // its time-out.
    ASSERT_TRUE(test::spinUntil([&] { return fake.requests().size() == 1; }));
    clock.advance(29);
    QCoreApplication::processEvents();
    // One second before the limit the request is still open; the next advance ends it.
    EXPECT_TRUE(r->isSendingNow());
    clock.advance(1);
    settle(*r);
    EXPECT_EQ(r->pending(), before);
}

TEST_F(Reporting, OneBatchBodyFieldByField) {
    fake.on("POST", kBatch, Reply::json(200, "{}"));
    // Moves the clock by the difference, so that it stands at exactly this moment. The .123 checks
    // that milliseconds reach the timestamp.
    clock.advance(Timestamp::fromUnixSeconds(1780549567.123) - clock.now()); // 2026-06-04T05:06:07.123Z
    auto r = reporter();
    // "$lib" is also a property the reporter fills in itself. Giving it here shows that the
    // event's own value takes precedence.
    r->track(QStringLiteral("card_opened"), {{QStringLiteral("source"), QStringLiteral("gmail")},
                                             {QStringLiteral("has_draft"), true},
                                             {QStringLiteral("open_cards"), qint64(7)},
                                             {QStringLiteral("$lib"), QStringLiteral("event wins")}});
    test::finish(r->flush());
    ASSERT_EQ(fake.requests().size(), 1u);
    const FakeHttpServer::Request& request = fake.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    const QJsonObject body = request.json();
    // QJsonObject returns its keys sorted, so the expected lists are in alphabetical order.
    // Comparing the whole list also catches a key that should not be there.
    EXPECT_EQ(body.keys(), (QStringList{"api_key", "batch"}));
    EXPECT_EQ(body["api_key"].toString(), QStringLiteral("phc_test"));
    ASSERT_EQ(body["batch"].toArray().size(), 1);
    const QJsonObject e = body["batch"].toArray()[0].toObject();
    EXPECT_EQ(e.keys(), (QStringList{"distinct_id", "event", "properties", "timestamp", "uuid"}));
    EXPECT_EQ(e["event"].toString(), QStringLiteral("card_opened"));
    EXPECT_EQ(e["timestamp"].toString(), QStringLiteral("2026-06-04T05:06:07.123Z"));
    // A random UUID, version 4 by the digit that opens its third group, in lower case.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(e["uuid"].toString())
                    .hasMatch())
        << e["uuid"].toString().toStdString();
    // With no account known, the event goes out under the install id, which is kept in the store
    // in lower case.
    const QString install = store().textValue(QStringLiteral("usageInstall")).value_or(QString());
    EXPECT_EQ(e["distinct_id"].toString(), install);
    EXPECT_EQ(install, install.toLower());
    const QJsonObject p = e["properties"].toObject();
    EXPECT_EQ(p["source"], QJsonValue("gmail"));
    EXPECT_EQ(p["has_draft"], QJsonValue(true));
    EXPECT_EQ(p["open_cards"], QJsonValue(7));
    EXPECT_EQ(p["$lib"], QJsonValue("event wins"));
    // From here on the properties were not passed to track: the reporter adds them to what the
    // event brings.
    EXPECT_EQ(p["$geoip_disable"], QJsonValue(true));
    EXPECT_EQ(p["build_configuration"], QJsonValue("release"));
    // These two depend on the build and the machine, so the test checks that they are texts and
    // not which ones.
    EXPECT_TRUE(p["app_version"].isString());
    EXPECT_TRUE(p["os_version"].isString());
}

TEST_F(Reporting, TurningSharingOffThrowsTheQueueAwayAndRecordsNothing) {
    fake.on("POST", kBatch, Reply::json(200, "{}"));
    auto r = reporter();
    track(*r, 5);
    clock.advance(5); // the queue is written
    ASSERT_TRUE(store().dataValue(QStringLiteral("usageQueue")).has_value());
    sharing = false;
    // The flag alone does not empty the queue at this point; this call clears it both in memory
    // and on disk.
    r->discardQueue();
    EXPECT_TRUE(r->pending().empty());
    // The error noValue means the key itself is gone, which is stricter than finding an empty
    // queue stored under it.
    EXPECT_EQ(store().dataValue(QStringLiteral("usageQueue")).error(), DefaultsMiss::noValue);
    // With 25 events the mark of 20 is passed, so a send would start at once if they were
    // recorded.
    track(*r, 25);
    clock.advance(60);
    settle(*r);
    EXPECT_TRUE(r->pending().empty());
    EXPECT_EQ(fake.requests().size(), 0u);
    // A send that finds sharing off empties what another run left.
    storeQueue(3);
    auto next = reporter();
    // flush asks about sharing before it sends, so the three stored events are dropped and no
    // request is made.
    test::finish(next->flush());
    EXPECT_TRUE(next->pending().empty());
    EXPECT_EQ(fake.requests().size(), 0u);
    EXPECT_EQ(store().dataValue(QStringLiteral("usageQueue")).error(), DefaultsMiss::noValue);
    // Back on, only new events go.
    sharing = true;
    track(*next, 20);
    settle(*next);
    ASSERT_EQ(fake.requests().size(), 1u);
    // 20 and not 23: the events left from the time without sharing did not come back.
    EXPECT_EQ(batchOf(0).size(), 20);
}

TEST_F(Reporting, WithoutAKeyNothingIsRecordedOrStored) {
    auto r = reporter(std::nullopt);
    track(*r, 30);
    r->identify(QStringLiteral("acct"));
    r->markMilestone(QStringLiteral("first_card"));
    test::finish(r->flush());
    clock.advance(60);
    // Ending the reporter before looking for the file means that a write on its way out would be
    // noticed too.
    r.reset();
    EXPECT_FALSE(QFile::exists(storePath()));
    EXPECT_EQ(fake.requests().size(), 0u);
}

TEST_F(Reporting, TheQueueIsWrittenOnceForManyEventsAndReadBackWithFreshIds) {
    auto r = reporter();
    track(*r, 3);
    EXPECT_FALSE(store().dataValue(QStringLiteral("usageQueue")).has_value()) << "written a moment later";
    // Writing is delayed so that several events share one write. Three seconds are enough for it
    // to have happened.
    clock.advance(3);
    const std::vector<UsagePending> written = r->pending();
    r.reset();
    // The whole entries are compared, ids included, so an event that was stored with an id keeps
    // it after a restart.
    EXPECT_EQ(reporter()->pending(), written);

    // Entries an earlier version stored without "id" get fresh ones.
    const QByteArray noIds = R"([{"name":"a","distinctID":"x","at":5,"properties":{"f":true,"n":3,"t":"3"}},
                                 {"name":"b","distinctID":"x","at":6.5,"properties":{}}])";
    ASSERT_TRUE(store().set(QStringLiteral("usageQueue"), noIds));
    auto read = reporter();
    ASSERT_EQ(read->pending().size(), 2u);
    EXPECT_TRUE(read->pending()[0].id && read->pending()[1].id);
    EXPECT_NE(read->pending()[0].id, read->pending()[1].id);
    // The types survive the reading: true stays a boolean, 3 becomes an integer and "3" stays a
    // text.
    EXPECT_EQ(read->pending()[0].properties,
              (UsageProperties{{"f", true}, {"n", qint64(3)}, {"t", QStringLiteral("3")}}));
    EXPECT_EQ(read->pending()[1].at, Timestamp{6.5});

    // A stored value that cannot be read counts as an empty queue, and the reporter still starts.
    ASSERT_TRUE(store().set(QStringLiteral("usageQueue"), QByteArray("not json")));
    EXPECT_TRUE(reporter()->pending().empty());
}

TEST_F(Reporting, TheThreeHundredAndFirstEventDropsTheOldest) {
    auto r = reporter();
    sharing = true;
    // No server route: every send fails, so everything stays queued.
    track(*r, 301);
    settle(*r);
    // The queue holds at most 300. Events e0 to e300 are 301, so e0 goes and e1 becomes the
    // oldest.
    ASSERT_EQ(r->pending().size(), 300u);
    EXPECT_EQ(r->pending().front().name, QStringLiteral("e1"));
    EXPECT_EQ(r->pending().back().name, QStringLiteral("e300"));
}

TEST_F(Reporting, IdentityFollowsTheAccount) {
    auto r = reporter();
    r->track(QStringLiteral("before"), {});
    // Until an account is known, events carry the install id, kept here to compare with the ids
    // that follow.
    const QString install = r->pending().back().distinctID;
    r->identify(QStringLiteral("acct-1"));
    ASSERT_EQ(r->pending().size(), 2u);
    EXPECT_EQ(r->pending()[1].name, QStringLiteral("$identify"));
    EXPECT_EQ(r->pending()[1].distinctID, QStringLiteral("acct-1"));
    // The $identify event goes out under the new id and names the former one, which ties the two
    // together.
    EXPECT_EQ(r->pending()[1].properties.at("$anon_distinct_id"), UsageValue(install));
    r->identify(QStringLiteral("acct-1"));
    EXPECT_EQ(r->pending().size(), 2u) << "the same account again queues nothing";
    r->identify(QStringLiteral("acct-2"));
    // The former id is now the first account and no longer the install id.
    EXPECT_EQ(r->pending().back().properties.at("$anon_distinct_id"), UsageValue(QStringLiteral("acct-1")));
    sharing = false;
    r->identify(QStringLiteral("acct-3"));
    // Still three: "before" and two $identify events. With sharing off the account is stored but
    // no event is queued, so later events can still use the right id.
    EXPECT_EQ(r->pending().size(), 3u);
    EXPECT_EQ(store().textValue(QStringLiteral("usageAccount")).value_or(QString()), QStringLiteral("acct-3"));
    sharing = true;
    r->forgetAccount();
    EXPECT_FALSE(store().textValue(QStringLiteral("usageAccount")).has_value());
    r->track(QStringLiteral("after"), {});
    // Forgetting the account goes back to the same install id; no new one is made.
    EXPECT_EQ(r->pending().back().distinctID, install);
    // The install id outlives the run.
    r.reset();
    auto next = reporter();
    next->track(QStringLiteral("next run"), {});
    EXPECT_EQ(next->pending().back().distinctID, install);
}

TEST_F(Reporting, MilestonesAreKeptAcrossRuns) {
    auto r = reporter();
    EXPECT_FALSE(r->hasMilestone(QStringLiteral("first_card")));
    r->markMilestone(QStringLiteral("first_card"));
    // The clock does not move between marking the milestone and ending the run, so keeping it must
    // not depend on time passing.
    r.reset();
    auto next = reporter();
    EXPECT_TRUE(next->hasMilestone(QStringLiteral("first_card")));
    // A milestone that was never marked stays absent, so the store answers by name.
    EXPECT_FALSE(next->hasMilestone(QStringLiteral("first_drafted_card")));
}

} // namespace
} // namespace brx

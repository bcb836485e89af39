/*
 * Drives the workstreams of a whole app model against a fake HTTP relay: grouping, placing new
 * items, grouping again and the user's own changes. A test stores a map or none, opens items, sets
 * the replies and calls a function of the workstreams namespace; where a request goes out, the
 * event loop must then run before its answer can have an effect. Results are read from the stored
 * map, the requests the server received and the usage events. StreamsWorld holds this common
 * setup, and BusyWorld adds hanging replies so that a test can choose the order in which requests
 * end.
 */
#include "windows/WorkstreamsModel.h"
#include "windows/WorkstreamAnswers.h"

#include "ai/TextModel.h"
#include "foundation/Keychain.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/SourcesState.h"
#include "model/records/PeopleBook.h"
#include "model/records/TrackedUsage.h"
#include "tests/support/Async.h"
#include "tests/support/RelayAnswer.h"
#include "tests/support/ServedModel.h"
#include "tests/windows/WorkstreamTestMaps.h"

#include <deque>
#include <functional>
#include <set>
#include <utility>

#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace streamsmodeltest {

namespace ws = workstreams;
using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// Groupings and placements both go to this path; the "feature" field of the body tells them apart.
const QString kRelayPath = QStringLiteral("/brenvix/api/ai/responses");

QString t(const char* s) {
    return QString::fromUtf8(s);
}

// A map with one workstream, Pilot under Acme, that holds the thread T0.
WorkstreamMap pilotMap() {
    WorkstreamMap map = WorkstreamMap::empty();
    map.areas = {{t("area:acme"), t("Acme")}};
    // The key T0 differs from the threads openItems gives its items (X1, X2, …), so those are new
    // to this map and need a request.
    map.streams = {{t("ws:pilot"), t("Pilot"), t("area:acme"), {t("thread:T0")}}};
    return map;
}

// A model with workstreams on that asks the AI relay of the fake server,
// with the user's agreement to share data.
struct StreamsWorld : test::ServedModel {
    // Agreement, a session and demo mode off are all needed for a request to leave; a test takes
    // one away to have the rules do the grouping instead.
    StreamsWorld() {
        agree(true);
        sourcesState(*model).setSecrets({{QString(Keychain::brenvixSession), t("sess-1")}});
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.workstreams = true;
        });
    }
    // Open mail items "n1" … "n<count>", each of a thread of its own.
    void openItems(int count, int from = 1) {
        // Adds to the items already open, so a second call needs a `from` past the earlier ones:
        // openItems(2) and then openItems(1, 3) leaves n1, n2 and n3 open.
        std::vector<Loop> loops = coreState(*model).loops();
        for (int i = from; i < from + count; ++i)
            loops.push_back(test::threadItem(qPrintable(t("n") + QString::number(i)),
                                             qPrintable(t("X") + QString::number(i))));
        coreState(*model).setLoops(loops);
    }
    // Runs the event loop until no request is out.
    void settle() {
        // A failed ASSERT leaves only this function, so the test that called it goes on with its
        // own checks.
        ASSERT_TRUE(test::spinUntil([&] { return !listState(*model).workstreamsBusy(); }));
    }
    // Counts the requests that have reached the server, answered or not.
    int asked(const char* feature) const {
        int n = 0;
        for (const FakeHttpServer::Request& r : server.requests())
            if (r.path == kRelayPath && r.json().value("feature").toString() == t(feature)) ++n;
        return n;
    }
    std::vector<TrackedUsage> events(const char* name) const {
        std::vector<TrackedUsage> out;
        for (const TrackedUsage& u : usageTracked(*model))
            if (u.name == t(name)) out.push_back(u);
        return out;
    }
    // Gives "none" as long as no map is stored, which the tests use to tell a missing map from an
    // empty one.
    std::string map() const { return test::describeMap(listState(*model).workstreamMap()); }
};

// The number of new items a placement request lists.
int newItemsIn(const QString& input) {
    const QStringList lines = input.split(QLatin1Char('\n'));
    // Counts the lines after the heading, one for each item: with 16 lines and the heading at
    // index 3 this gives 16 - 3 - 1 = 12.
    return int(lines.size() - lines.indexOf(t("New items:")) - 1);
}

TEST(WorkstreamsModel, NothingIsGroupedWhereWorkstreamsDoNotShow) {
    struct Row {
        const char* name;
        std::function<void(Preferences&)> set;
        int items;
    };
    // Each row changes one thing in a world that would otherwise group: a preference in the first
    // two, the lack of items in the last.
    const Row rows[] = {
        {"workstreams off", [](Preferences& p) { p.workstreams = false; }, 2},
        {"the classic look", [](Preferences& p) { p.classicLook = true; }, 2},
        {"nothing open", [](Preferences&) {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StreamsWorld w;
        // Runs after the constructor of StreamsWorld has turned workstreams on, so the row has the
        // last word.
        coreState(*w.model).mutatePrefs(row.set);
        w.openItems(row.items);
        ws::buildWorkstreams(*w.model);
        EXPECT_EQ(w.map(), "none");
        EXPECT_FALSE(listState(*w.model).workstreamsBusy());
        EXPECT_TRUE(w.server.requests().empty());
        EXPECT_TRUE(w.events("workstreams_built").empty());
    }
}

TEST(WorkstreamsModel, WithoutAModelTheRulesGroupAtOnce) {
    struct Row {
        const char* name;
        std::function<void(StreamsWorld&)> set;
    };
    // Each row takes away one of the conditions that the constructor of StreamsWorld sets up for
    // asking the model.
    const Row rows[] = {
        {"demo mode",
         [](StreamsWorld& w) { coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; }); }},
        {"no agreement to share data", [](StreamsWorld& w) { w.agree(false); }},
        {"no key and no session", [](StreamsWorld& w) { sourcesState(*w.model).setSecrets({}); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StreamsWorld w;
        row.set(w);
        w.openItems(2);
        ws::buildWorkstreams(*w.model);
        // There is no settle() before this: the rules work within the call, so the map must be
        // there as soon as it returns.
        ASSERT_TRUE(listState(*w.model).workstreamMap());
        EXPECT_EQ(listState(*w.model).workstreamMap()->builtBy, t("rules"));
        EXPECT_EQ(listState(*w.model).workstreamMap()->placed.size(), 2u);
        EXPECT_FALSE(listState(*w.model).workstreamsBusy());
        EXPECT_TRUE(w.server.requests().empty());
        const std::vector<TrackedUsage> built = w.events("workstreams_built");
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0].properties.at(t("by")), UsageValue(t("rules")));
        EXPECT_EQ(built[0].properties.at(t("placed")), UsageValue(qint64(2)));
    }
}

TEST(WorkstreamsModel, TheGroupingAnswerOrTheRulesGiveTheMap) {
    struct Row {
        const char* name;
        Reply reply;
        const char* by;
    };
    // The items of an answer are numbers from the list in the request, which starts at 1. The
    // answer with 1.5 is sound JSON but names no item, so it falls back to the rules just as
    // unreadable text and a failed request do.
    const Row rows[] = {
        {"a good answer",
         test::relayAnswer(t(R"({"areas":[{"name":"Acme","workstreams":[{"name":"Launch","items":[1,2]}]}]})")),
         "model"},
        {"an answer that cannot be read", test::relayAnswer(t("Sorry, I can't.")), "rules"},
        {"a count with a fraction",
         test::relayAnswer(t(R"({"areas":[{"name":"Acme","workstreams":[{"name":"Launch","items":[1.5]}]}]})")),
         "rules"},
        {"a server error", Reply::json(500, "{}"), "rules"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StreamsWorld w;
        w.server.on("POST", kRelayPath, row.reply);
        w.openItems(2);
        ws::buildWorkstreams(*w.model);
        // When the call returns the request is only on its way, and no map made by the rules is
        // stored in the meantime.
        EXPECT_TRUE(listState(*w.model).workstreamsBusy());
        EXPECT_EQ(w.map(), "none");
        w.settle();
        ASSERT_TRUE(listState(*w.model).workstreamMap());
        EXPECT_EQ(listState(*w.model).workstreamMap()->builtBy, t(row.by));
        EXPECT_EQ(listState(*w.model).workstreamMap()->placed.size(), 2u);
        // A failed or unreadable answer is not asked for a second time; the rules take over after
        // the one request.
        EXPECT_EQ(w.asked("workstream_build"), 1);
        // Either way both items are placed, so nothing is left over for a placement request.
        EXPECT_EQ(w.asked("workstream_place"), 0);
        const std::vector<TrackedUsage> built = w.events("workstreams_built");
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0].properties.at(t("by")), UsageValue(t(row.by)));
        // What is asked is the grouping prompt with the clusters, and no
        // about-me note.
        const QJsonObject body = w.server.requests().front().json();
        EXPECT_EQ(body.value("instructions").toString(), ws::groupingPrompt());
        EXPECT_TRUE(body.value("input").toString().startsWith(t("Items:\n1. ")));
    }
}

TEST(WorkstreamsModel, NewItemsGoInBatchesOfTwelveEachAfterTheLastAnswerIsStored) {
    StreamsWorld w;
    listState(*w.model).setWorkstreamMap(pilotMap());
    w.openItems(30);
    // What the server sees as a batch arrives: the size of the batch, and how much of the map was
    // settled by then.
    struct Seen {
        int items;
        size_t settled; // placed and unsure items of the stored map
    };
    std::vector<Seen> seen;
    w.server.on("POST", kRelayPath, [&](const FakeHttpServer::Request& r) {
        const WorkstreamMap& now = *listState(*w.model).workstreamMap();
        // The stored map is read while the request is being answered. Finding 12 items settled at
        // the second request therefore proves that the first answer was stored before the second
        // batch left.
        seen.push_back({newItemsIn(r.json().value("input").toString()), now.placed.size() + now.unsure.size()});
        EXPECT_EQ(r.json().value("instructions").toString(), ws::placementPrompt());
        // Names the first item of the batch, "a", and passes over the rest, which become unsure.
        // Batches of 12, 12 and 6 so give 3 placed items and 11 + 11 + 5 = 27 unsure ones.
        return test::relayAnswer(t(R"({"placements":[{"item":"a","workstream":1}]})"));
    });
    ws::buildWorkstreams(*w.model);
    // Waiting for the third request as well as for the idle state keeps a pause between two
    // batches from ending the wait early.
    ASSERT_TRUE(test::spinUntil([&] { return seen.size() == 3 && !listState(*w.model).workstreamsBusy(); }));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].items, 12);
    EXPECT_EQ(seen[0].settled, 0u);
    EXPECT_EQ(seen[1].items, 12);
    EXPECT_EQ(seen[1].settled, 12u);
    EXPECT_EQ(seen[2].items, 6);
    EXPECT_EQ(seen[2].settled, 24u);
    const WorkstreamMap& map = *listState(*w.model).workstreamMap();
    EXPECT_EQ(map.placed.size(), 3u);
    EXPECT_EQ(map.unsure.size(), 27u);
    EXPECT_EQ(w.asked("workstream_place"), 3);
    // Placing items into a map that exists does not count as building one.
    EXPECT_TRUE(w.events("workstreams_built").empty());

    // Unsure items are not offered again.
    ws::buildWorkstreams(*w.model);
    EXPECT_FALSE(listState(*w.model).workstreamsBusy());
    EXPECT_EQ(w.asked("workstream_place"), 3);
}

TEST(WorkstreamsModel, AnItemOfAKnownThreadIsFiledWithoutARequest) {
    StreamsWorld w;
    listState(*w.model).setWorkstreamMap(pilotMap());
    coreState(*w.model).setLoops({test::threadItem("again", "T0")});
    // Counts changes of the busy state, since a look at it after the call would miss one that went
    // on and off again within the call.
    int busyChanges = 0;
    QObject::connect(&listState(*w.model), &ListState::workstreamsBusyChanged, [&] { ++busyChanges; });
    ws::buildWorkstreams(*w.model);
    EXPECT_EQ(w.map(), "area:acme=Acme | ws:pilot=Pilot@area:acme:again | unsure:");
    EXPECT_EQ(busyChanges, 0);
    EXPECT_TRUE(w.server.requests().empty());

    // Closed, it leaves the map; a later item of the thread goes back there.
    coreState(*w.model).setLoops({});
    ws::buildWorkstreams(*w.model);
    // The emptied stream stays in the map, and with it the key T0 that files the next item of the
    // thread.
    EXPECT_EQ(w.map(), "area:acme=Acme | ws:pilot=Pilot@area:acme: | unsure:");
    coreState(*w.model).setLoops({test::threadItem("later", "T0")});
    ws::buildWorkstreams(*w.model);
    EXPECT_EQ(w.map(), "area:acme=Acme | ws:pilot=Pilot@area:acme:later | unsure:");
    EXPECT_TRUE(w.server.requests().empty());
}

TEST(WorkstreamsModel, APlacementAnswerForAThrownAwayMapIsDropped) {
    StreamsWorld w;
    listState(*w.model).setWorkstreamMap(pilotMap());
    w.openItems(2);
    // Filled while the placement is being answered, so it holds the new map as it was before the
    // old answer arrived.
    std::string regrouped;
    w.server.on("POST", kRelayPath, [&](const FakeHttpServer::Request&) {
        // While the model writes its placements, the user groups again, and
        // the rules give a new map at once.
        coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
        ws::groupAgain(*w.model);
        regrouped = w.map();
        return test::relayAnswer(t(R"({"placements":[{"item":"a","new":"Stray","area":"Nowhere"}]})"));
    });
    ws::buildWorkstreams(*w.model);
    w.settle();
    EXPECT_EQ(w.asked("workstream_place"), 1);
    // Grouping again must have stored a map by then; otherwise the comparison below could hold
    // between two missing maps.
    ASSERT_NE(regrouped, "none");
    // Filed into the new map, n1 would stand in a workstream of its own.
    EXPECT_EQ(w.map(), regrouped);
    // Stray is the name the dropped answer would have brought in.
    EXPECT_EQ(w.map().find("Stray"), std::string::npos);
}

TEST(WorkstreamsModel, APlacementThatFindsNoWayToTheModelLeavesItsItemsNew) {
    struct Row {
        const char* name;
        Reply reply;
        bool stalls;
        size_t unsure;
    };
    // The last column tells the two outcomes apart. After a server error, a 429 or a time-out the
    // items stay new and are offered again later; after a 400 the request itself was refused, so
    // both items become unsure and are not sent again.
    const Row rows[] = {
        {"a server error", Reply::json(500, "{}"), false, 0},
        {"too many requests", Reply::json(429, "{}"), false, 0},
        {"no answer in time", Reply::hang(), true, 0},
        {"a refusal of the request", Reply::json(400, R"({"error":"bad"})"), false, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StreamsWorld w;
        listState(*w.model).setWorkstreamMap(pilotMap());
        w.openItems(2);
        w.server.on("POST", kRelayPath, row.reply);
        ws::buildWorkstreams(*w.model);
        // The request has to be out before the clock moves, or the time-out would not apply to it.
        ASSERT_TRUE(test::spinUntil([&] { return w.server.count(kRelayPath) == 1; }));
        // A hanging reply ends only by its time-out, so the fake clock is moved just past it.
        if (row.stalls) w.world.clock.advance(TextModel::kTimeoutSeconds + 1);
        w.settle();
        EXPECT_EQ(listState(*w.model).workstreamMap()->unsure.size(), row.unsure);
        // A failure is not followed by another try of its own accord.
        EXPECT_EQ(w.server.count(kRelayPath), 1);

        // The next build within five minutes asks nothing; after them it
        // asks again.
        ws::buildWorkstreams(*w.model);
        EXPECT_FALSE(listState(*w.model).workstreamsBusy());
        EXPECT_EQ(w.server.count(kRelayPath), 1);
        // In the refused row both items are unsure by now, so waiting would bring no further
        // request.
        if (row.unsure > 0) continue;
        // Moves the clock by the whole wait. The model's own idea of the present is set
        // separately, in the next line, and has to follow, since the wait is measured against it.
        w.world.clock.advance(ws::retryAfterSeconds);
        test::setNow(*w.model, w.world.clock.now());
        w.server.on("POST", kRelayPath, test::relayAnswer(t(R"({"placements":[{"item":"a","workstream":1}]})")));
        ws::buildWorkstreams(*w.model);
        w.settle();
        EXPECT_EQ(w.server.count(kRelayPath), 2);
        // The answer names only "a", which is n1; n2 was offered and passed over, so it is unsure
        // now and no longer new.
        EXPECT_EQ(w.map(), "area:acme=Acme | ws:pilot=Pilot@area:acme:n1 | unsure:n2");
    }
}

// A grouping answer naming its area.
Reply groupedIn(const char* area) {
    // The two raw strings join into one JSON text before arg() puts the area in place of %1. The
    // area's name shows up in the map's first id, so "Second" gives a map that starts with
    // area:second.
    return test::relayAnswer(QString::fromLatin1(R"({"areas":[{"name":"%1","workstreams":[{"name":"Launch",)"
                                                 R"("items":[1,2]}]}]})")
                                 .arg(QLatin1StringView(area)));
}

// A second "Group again" while the first grouping is out asks again; the
// first answer, coming after the second's map is stored, is dropped.
TEST(WorkstreamsModel, GroupAgainWhileAGroupingIsOutAsksAgainAndTheLaterGroupingWins) {
    StreamsWorld w;
    listState(*w.model).setWorkstreamMap(pilotMap());
    w.openItems(2);
    bool first = true;
    w.server.on("POST", kRelayPath, [&](const FakeHttpServer::Request&) {
        // The exchange returns true once and leaves false behind: the first grouping hangs, and
        // later ones are answered with Second.
        return std::exchange(first, false) ? Reply::hang() : groupedIn("Second");
    });
    ws::groupAgain(*w.model);
    // The first request must have reached the server before the second is asked, so that it is the
    // one that hangs.
    ASSERT_TRUE(test::spinUntil([&] { return w.asked("workstream_build") == 1; }));
    ws::groupAgain(*w.model);
    // This returns although the first request still hangs, because a grouping overtaken by a later
    // one does not count as busy.
    w.settle();
    EXPECT_EQ(w.asked("workstream_build"), 2);
    const std::string second = w.map();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the area.
    EXPECT_EQ(second.rfind("area:second=Second", 0), 0u) << second;

    // The late answer's completion brings the map up to date: an item opened
    // meanwhile is offered for the second map.
    w.server.on("POST", kRelayPath, test::relayAnswer(t(R"({"placements":[]})")));
    // Adds n3 beside n1 and n2, which the second map has already placed.
    w.openItems(1, 3);
    ASSERT_TRUE(w.server.answerHung(groupedIn("First")));
    // The placement request is the sign that the late answer has been dealt with. Without it the
    // last check could pass merely because the answer had not arrived yet.
    ASSERT_TRUE(test::spinUntil([&] { return w.asked("workstream_place") == 1; }));
    w.settle();
    EXPECT_EQ(w.map().rfind("area:second=Second", 0), 0u) << w.map();
}

// The streams world with the Pilot map and two new items, whose relay
// answers the groupings and the placements asked from their queues in turn
// (and hangs once a queue is empty). Each time the workstreams stop being
// busy it notes how many requests that count hang: the placements, and the
// latest grouping asked.
struct BusyWorld : StreamsWorld {
    // Replies still to be given, taken from the front; a test that leaves a queue empty gets
    // hanging requests of that kind.
    std::deque<Reply> groupings, placements;
    // Runs as the n-th grouping is asked.
    std::function<void(int)> whileGrouping = [](int) {};
    // Numbers the groupings from 1 in the order they arrive, so it is also the number of the
    // latest one.
    int groupingsSeen = 0;
    // The numbers of the groupings that hang. The set is sorted, so its first element is the
    // oldest.
    std::set<int> groupingsHung;
    int placementsHung = 0;
    // One entry for each time the busy state ends; a number above 0 means it ended too early.
    std::vector<int> countingWhenIdle;

    BusyWorld() {
        listState(*model).setWorkstreamMap(pilotMap());
        openItems(2);
        // This handler and the server's hold `this`, so a BusyWorld has to stay where it was
        // built.
        QObject::connect(&listState(*model), &ListState::workstreamsBusyChanged, [this] {
            // Only the latest grouping counts. With groupings 1 and 2 seen and 1 alone hanging,
            // the set lacks 2 and the sum is 0, so being idle is right; with 2 hanging it would be
            // 1.
            if (!listState(*model).workstreamsBusy())
                countingWhenIdle.push_back(placementsHung + int(groupingsHung.contains(groupingsSeen)));
        });
        server.on("POST", kRelayPath, [this](const FakeHttpServer::Request& r) {
            const bool placing = r.json().value("feature").toString() == t("workstream_place");
            // Runs after the request was written and before its reply is chosen, so an item opened
            // here is missing from that request and is new to the map it leads to.
            if (!placing) whileGrouping(++groupingsSeen);
            std::deque<Reply>& queue = placing ? placements : groupings;
            Reply reply = Reply::hang();
            if (!queue.empty()) {
                reply = queue.front();
                queue.pop_front();
            }
            // Counts a queued hang and one from an empty queue alike.
            if (reply.behaviour == Reply::Behaviour::hang) {
                if (placing)
                    ++placementsHung;
                else
                    groupingsHung.insert(groupingsSeen);
            }
            return reply;
        });
    }
    // The oldest request that hangs ends: answered with `reply`, or (none)
    // by its time-out, the clock having moved half of it before the next
    // request left.
    void end(bool placement, std::optional<Reply> reply = std::nullopt) {
        // The request is taken off the books before the event loop runs again, since the busy
        // state may end as soon as the loop does and the handler must no longer count it. At least
        // one request of the named kind must hang. The server is not told the kind, so it also has
        // to be the oldest one hanging.
        if (placement)
            --placementsHung;
        else
            groupingsHung.erase(groupingsHung.begin());
        if (reply) {
            ASSERT_TRUE(server.answerHung(*reply));
            return;
        }
        // Read before the clock moves, so that the drop by one connection can be seen.
        const int open = server.openConnections();
        // Together with the half that the row let pass earlier, this takes the older request just
        // over its limit while the younger stays under it. If the limit were 60 seconds, the older
        // would stand at 30 + 31 = 61 and the younger at 31.
        world.clock.advance(TextModel::kTimeoutSeconds / 2 + 1);
        // Its connection goes with it, so that the next answer finds the
        // next request.
        ASSERT_TRUE(test::spinUntil([&] { return server.openConnections() < open; }));
    }
    // Looks at the start of the map's text, so it tells which grouping gave the map by its first
    // area.
    bool mapIn(const char* area) const { return map().rfind(std::string("area:") + area, 0) == 0; }
};

// Whatever order the answers come in, the workstreams stay busy while the
// latest grouping or a placement is out: a build meanwhile (the page asks
// one whenever the items change) asks nothing, so a batch is never offered
// twice and no grouping is asked beside the user's. A grouping overtaken by
// a later one keeps nothing waiting.
TEST(WorkstreamsModel, TheWorkstreamsStayBusyWhileTheLatestRequestIsOut) {
    struct Row {
        const char* name;
        std::function<void(BusyWorld&)> steps;
        int groupings;
        int placements;
        const char* area; // of the map at the end
    };
    // Each row asks for a build in the middle of its steps, while a request that counts is still
    // out. That build must send nothing, which the numbers of groupings and placements at the end
    // confirm.
    const Row rows[] = {
        {"the earlier grouping ends last, with the later one's placement out",
         [](BusyWorld& w) {
             // The first grouping hangs and the second is answered at once; the placement queue
             // stays empty, so the placement for the item opened meanwhile hangs too.
             w.groupings = {Reply::hang(), groupedIn("Second")};
             // An item opened while the second grouping is asked is new to
             // its map.
             w.whileGrouping = [&w](int n) {
                 if (n == 2) w.openItems(1, 3);
             };
             ws::groupAgain(*w.model);
             ASSERT_TRUE(test::spinUntil([&] { return w.groupingsSeen == 1; }));
             // Ages the first grouping by half its time-out before the second leaves, so that
             // end() can later time out the first alone.
             w.world.clock.advance(TextModel::kTimeoutSeconds / 2);
             ws::groupAgain(*w.model);
             // Now the second map is stored and its placement is out, while the overtaken grouping
             // still hangs.
             ASSERT_TRUE(test::spinUntil([&] { return w.mapIn("second") && w.placementsHung == 1; }));
             w.end(false);
             ws::buildWorkstreams(*w.model);
             w.end(true, test::relayAnswer(t(R"({"placements":[{"item":"a","workstream":1}]})")));
         },
         2, 1, "second"},
        {"the earlier grouping answers first",
         [](BusyWorld& w) {
             // Both queues are empty here, so both groupings hang until end() answers them, oldest
             // first.
             ws::groupAgain(*w.model);
             ASSERT_TRUE(test::spinUntil([&] { return w.groupingsSeen == 1; }));
             ws::groupAgain(*w.model);
             ASSERT_TRUE(test::spinUntil([&] { return w.groupingsSeen == 2; }));
             w.end(false, groupedIn("First"));
             // An earlier answer is still used when no later map is stored yet; the second answer
             // then replaces it.
             ASSERT_TRUE(test::spinUntil([&] { return w.mapIn("first"); }));
             ws::buildWorkstreams(*w.model);
             w.end(false, groupedIn("Second"));
         },
         2, 0, "second"},
        {"a placement ends while the user's grouping is out",
         [](BusyWorld& w) {
             // The Pilot map is there already, so this build offers n1 and n2 for placement
             // instead of grouping.
             ws::buildWorkstreams(*w.model);
             ASSERT_TRUE(test::spinUntil([&] { return w.placementsHung == 1; }));
             w.world.clock.advance(TextModel::kTimeoutSeconds / 2);
             ws::groupAgain(*w.model);
             ASSERT_TRUE(test::spinUntil([&] { return w.groupingsSeen == 1; }));
             // The placement times out, which must not end the busy state, as the user's grouping
             // is still out.
             w.end(true);
             ws::buildWorkstreams(*w.model);
             w.end(false, groupedIn("First"));
         },
         1, 1, "first"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BusyWorld w;
        row.steps(w);
        w.settle();
        // Compares with a list of zeros of the same length: whenever the busy state ended, no
        // request that counts may have been hanging.
        EXPECT_EQ(w.countingWhenIdle, std::vector<int>(w.countingWhenIdle.size(), 0));
        EXPECT_EQ(w.asked("workstream_build"), row.groupings);
        EXPECT_EQ(w.asked("workstream_place"), row.placements);
        EXPECT_TRUE(w.mapIn(row.area)) << w.map();
    }
}

TEST(WorkstreamsModel, TheUsersChangesChangeTheMapAndReportThem) {
    struct Row {
        const char* name;
        std::function<void(AppModel&)> change;
        std::string map;
        const char* kind; // none: nothing reported
    };
    // A new name is trimmed, and one with an @ is refused. Renaming to the same name and merging a
    // stream into itself leave the map as it was but are still reported. A merge removes the
    // emptied stream and its area if nothing else is in it, while taking the last item out of a
    // stream keeps the stream. A new workstream gets its id from area and name, as in
    // ws:acme-audit, and finds its area whatever the case of the letters.
    const Row rows[] = {
        {"rename", [](AppModel& m) { ws::renameWorkstream(m, t("ws:pilot"), t(" Rollout ")); },
         "area:acme=Acme, area:beta=Beta | ws:pilot=Rollout@area:acme:n1; ws:trial=Trial@area:beta:n2 | unsure:n3",
         "rename"},
        {"rename to the same name",
         [](AppModel& m) { ws::renameWorkstream(m, t("ws:pilot"), t("Pilot")); },
         "area:acme=Acme, area:beta=Beta | ws:pilot=Pilot@area:acme:n1; ws:trial=Trial@area:beta:n2 | unsure:n3",
         "rename"},
        {"rename with an @", [](AppModel& m) { ws::renameWorkstream(m, t("ws:pilot"), t("a@b")); },
         "area:acme=Acme, area:beta=Beta | ws:pilot=Pilot@area:acme:n1; ws:trial=Trial@area:beta:n2 | unsure:n3",
         nullptr},
        {"rename an unknown workstream", [](AppModel& m) { ws::renameWorkstream(m, t("ws:gone"), t("X")); },
         "area:acme=Acme, area:beta=Beta | ws:pilot=Pilot@area:acme:n1; ws:trial=Trial@area:beta:n2 | unsure:n3",
         nullptr},
        {"move an unsure item", [](AppModel& m) { ws::moveItem(m, t("n3"), t("ws:trial")); },
         "area:acme=Acme, area:beta=Beta | ws:pilot=Pilot@area:acme:n1; ws:trial=Trial@area:beta:n2,n3 | unsure:",
         "move"},
        {"move an item no longer open", [](AppModel& m) { ws::moveItem(m, t("closed"), t("ws:trial")); },
         "area:acme=Acme, area:beta=Beta | ws:pilot=Pilot@area:acme:n1; ws:trial=Trial@area:beta:n2 | unsure:n3",
         nullptr},
        {"merge", [](AppModel& m) { ws::mergeStreams(m, t("ws:trial"), t("ws:pilot")); },
         "area:acme=Acme | ws:pilot=Pilot@area:acme:n1,n2 | unsure:n3", "merge"},
        {"merge into itself", [](AppModel& m) { ws::mergeStreams(m, t("ws:pilot"), t("ws:pilot")); },
         "area:acme=Acme, area:beta=Beta | ws:pilot=Pilot@area:acme:n1; ws:trial=Trial@area:beta:n2 | unsure:n3",
         "merge"},
        {"a new workstream under an area of other case",
         [](AppModel& m) { ws::newWorkstream(m, t("n3"), t("Audit"), t("ACME")); },
         "area:acme=Acme, area:beta=Beta | ws:pilot=Pilot@area:acme:n1; ws:trial=Trial@area:beta:n2; "
         "ws:acme-audit=Audit@area:acme:n3 | unsure:",
         "move"},
        {"a new workstream in a new area",
         [](AppModel& m) { ws::newWorkstream(m, t("n1"), t("Security review"), t("Quillmere")); },
         "area:acme=Acme, area:beta=Beta, area:quillmere=Quillmere | ws:pilot=Pilot@area:acme:; "
         "ws:trial=Trial@area:beta:n2; ws:quillmere-security-review=Security review@area:quillmere:n1 | unsure:n3",
         "move"},
        {"a new workstream without an area",
         [](AppModel& m) { ws::newWorkstream(m, t("n3"), t("Audit"), t("")); },
         "area:acme=Acme, area:beta=Beta | ws:pilot=Pilot@area:acme:n1; ws:trial=Trial@area:beta:n2 | unsure:n3",
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StreamsWorld w;
        WorkstreamMap map = pilotMap();
        map.areas.push_back({t("area:beta"), t("Beta")});
        map.streams.push_back({t("ws:trial"), t("Trial"), t("area:beta"), {}});
        // One item in each stream and one unsure, so that a row can show where an item came from
        // as well as where it went.
        map.placed = {{t("n1"), t("ws:pilot")}, {t("n2"), t("ws:trial")}};
        map.unsure = {t("n3")};
        listState(*w.model).setWorkstreamMap(map);
        // Opens n1 to n3 only, which makes the id "closed" in the rows an item that is not open.
        w.openItems(3);
        row.change(*w.model);
        EXPECT_EQ(w.map(), row.map);
        const std::vector<TrackedUsage> changed = w.events("workstream_changed");
        if (!row.kind) {
            EXPECT_TRUE(changed.empty());
            continue;
        }
        ASSERT_EQ(changed.size(), 1u);
        // The whole property list is compared, so the event may carry the kind of change and
        // nothing else, such as a name the user typed.
        EXPECT_EQ(changed[0].properties, (UsageProperties{{t("kind"), t(row.kind)}}));
    }

    // Without a map nothing changes and nothing is reported.
    StreamsWorld w;
    // The item is open, so the missing map is what keeps the move and the new workstream from
    // happening.
    w.openItems(1);
    ws::renameWorkstream(*w.model, t("ws:pilot"), t("X"));
    ws::moveItem(*w.model, t("n1"), t("ws:pilot"));
    ws::mergeStreams(*w.model, t("ws:a"), t("ws:b"));
    ws::newWorkstream(*w.model, t("n1"), t("A"), t("B"));
    EXPECT_EQ(w.map(), "none");
    EXPECT_TRUE(w.events("workstream_changed").empty());
}

} // namespace streamsmodeltest
} // namespace brx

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

#include <functional>
#include <utility>

#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace streamsmodeltest {

namespace ws = workstreams;
using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

const QString kRelayPath = QStringLiteral("/brenvix/api/ai/responses");

QString t(const char* s) {
    return QString::fromUtf8(s);
}

// A map with one workstream, Pilot under Acme, that holds the thread T0.
WorkstreamMap pilotMap() {
    WorkstreamMap map = WorkstreamMap::empty();
    map.areas = {{t("area:acme"), t("Acme")}};
    map.streams = {{t("ws:pilot"), t("Pilot"), t("area:acme"), {t("thread:T0")}}};
    return map;
}

// A model with workstreams on that asks the AI relay of the fake server,
// with the user's agreement to share data.
struct StreamsWorld : test::ServedModel {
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
        std::vector<Loop> loops = coreState(*model).loops();
        for (int i = from; i < from + count; ++i)
            loops.push_back(test::threadItem(qPrintable(t("n") + QString::number(i)),
                                             qPrintable(t("X") + QString::number(i))));
        coreState(*model).setLoops(loops);
    }
    // Runs the event loop until no request is out.
    void settle() {
        ASSERT_TRUE(test::spinUntil([&] { return !listState(*model).workstreamsBusy(); }));
    }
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
    std::string map() const { return test::describeMap(listState(*model).workstreamMap()); }
};

// The number of new items a placement request lists.
int newItemsIn(const QString& input) {
    const QStringList lines = input.split(QLatin1Char('\n'));
    return int(lines.size() - lines.indexOf(t("New items:")) - 1);
}

TEST(WorkstreamsModel, NothingIsGroupedWhereWorkstreamsDoNotShow) {
    struct Row {
        const char* name;
        std::function<void(Preferences&)> set;
        int items;
    };
    const Row rows[] = {
        {"workstreams off", [](Preferences& p) { p.workstreams = false; }, 2},
        {"the classic look", [](Preferences& p) { p.classicLook = true; }, 2},
        {"nothing open", [](Preferences&) {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StreamsWorld w;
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
        EXPECT_TRUE(listState(*w.model).workstreamsBusy());
        EXPECT_EQ(w.map(), "none");
        w.settle();
        ASSERT_TRUE(listState(*w.model).workstreamMap());
        EXPECT_EQ(listState(*w.model).workstreamMap()->builtBy, t(row.by));
        EXPECT_EQ(listState(*w.model).workstreamMap()->placed.size(), 2u);
        EXPECT_EQ(w.asked("workstream_build"), 1);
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
    struct Seen {
        int items;
        size_t settled; // placed and unsure items of the stored map
    };
    std::vector<Seen> seen;
    w.server.on("POST", kRelayPath, [&](const FakeHttpServer::Request& r) {
        const WorkstreamMap& now = *listState(*w.model).workstreamMap();
        seen.push_back({newItemsIn(r.json().value("input").toString()), now.placed.size() + now.unsure.size()});
        EXPECT_EQ(r.json().value("instructions").toString(), ws::placementPrompt());
        return test::relayAnswer(t(R"({"placements":[{"item":"a","workstream":1}]})"));
    });
    ws::buildWorkstreams(*w.model);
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
    int busyChanges = 0;
    QObject::connect(&listState(*w.model), &ListState::workstreamsBusyChanged, [&] { ++busyChanges; });
    ws::buildWorkstreams(*w.model);
    EXPECT_EQ(w.map(), "area:acme=Acme | ws:pilot=Pilot@area:acme:again | unsure:");
    EXPECT_EQ(busyChanges, 0);
    EXPECT_TRUE(w.server.requests().empty());

    // Closed, it leaves the map; a later item of the thread goes back there.
    coreState(*w.model).setLoops({});
    ws::buildWorkstreams(*w.model);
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
    ASSERT_NE(regrouped, "none");
    // Filed into the new map, n1 would stand in a workstream of its own.
    EXPECT_EQ(w.map(), regrouped);
    EXPECT_EQ(w.map().find("Stray"), std::string::npos);
}

TEST(WorkstreamsModel, APlacementThatFindsNoWayToTheModelLeavesItsItemsNew) {
    struct Row {
        const char* name;
        Reply reply;
        bool stalls;
        size_t unsure;
    };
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
        ASSERT_TRUE(test::spinUntil([&] { return w.server.count(kRelayPath) == 1; }));
        if (row.stalls) w.world.clock.advance(TextModel::kTimeoutSeconds + 1);
        w.settle();
        EXPECT_EQ(listState(*w.model).workstreamMap()->unsure.size(), row.unsure);
        EXPECT_EQ(w.server.count(kRelayPath), 1);

        // The next build within five minutes asks nothing; after them it
        // asks again.
        ws::buildWorkstreams(*w.model);
        EXPECT_FALSE(listState(*w.model).workstreamsBusy());
        EXPECT_EQ(w.server.count(kRelayPath), 1);
        if (row.unsure > 0) continue;
        w.world.clock.advance(ws::retryAfterSeconds);
        test::setNow(*w.model, w.world.clock.now());
        w.server.on("POST", kRelayPath, test::relayAnswer(t(R"({"placements":[{"item":"a","workstream":1}]})")));
        ws::buildWorkstreams(*w.model);
        w.settle();
        EXPECT_EQ(w.server.count(kRelayPath), 2);
        EXPECT_EQ(w.map(), "area:acme=Acme | ws:pilot=Pilot@area:acme:n1 | unsure:n2");
    }
}

// A second "Group again" while the first grouping is out asks again; the
// first answer, coming after the second's map is stored, is dropped.
TEST(WorkstreamsModel, GroupAgainWhileAGroupingIsOutAsksAgainAndTheLaterGroupingWins) {
    StreamsWorld w;
    listState(*w.model).setWorkstreamMap(pilotMap());
    w.openItems(2);
    const auto grouped = [](const char* area) {
        return test::relayAnswer(QString::fromLatin1(R"({"areas":[{"name":"%1","workstreams":[{"name":"Launch",)"
                                                     R"("items":[1,2]}]}]})")
                                     .arg(QLatin1StringView(area)));
    };
    bool first = true;
    w.server.on("POST", kRelayPath, [&](const FakeHttpServer::Request&) {
        return std::exchange(first, false) ? Reply::hang() : grouped("Second");
    });
    ws::groupAgain(*w.model);
    ASSERT_TRUE(test::spinUntil([&] { return w.asked("workstream_build") == 1; }));
    ws::groupAgain(*w.model);
    w.settle();
    EXPECT_EQ(w.asked("workstream_build"), 2);
    const std::string second = w.map();
    EXPECT_EQ(second.rfind("area:second=Second", 0), 0u) << second;

    // The late answer's completion brings the map up to date: an item opened
    // meanwhile is offered for the second map.
    w.server.on("POST", kRelayPath, test::relayAnswer(t(R"({"placements":[]})")));
    w.openItems(1, 3);
    ASSERT_TRUE(w.server.answerHung(grouped("First")));
    ASSERT_TRUE(test::spinUntil([&] { return w.asked("workstream_place") == 1; }));
    w.settle();
    EXPECT_EQ(w.map().rfind("area:second=Second", 0), 0u) << w.map();
}

TEST(WorkstreamsModel, TheUsersChangesChangeTheMapAndReportThem) {
    struct Row {
        const char* name;
        std::function<void(AppModel&)> change;
        std::string map;
        const char* kind; // none: nothing reported
    };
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
        map.placed = {{t("n1"), t("ws:pilot")}, {t("n2"), t("ws:trial")}};
        map.unsure = {t("n3")};
        listState(*w.model).setWorkstreamMap(map);
        w.openItems(3);
        row.change(*w.model);
        EXPECT_EQ(w.map(), row.map);
        const std::vector<TrackedUsage> changed = w.events("workstream_changed");
        if (!row.kind) {
            EXPECT_TRUE(changed.empty());
            continue;
        }
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed[0].properties, (UsageProperties{{t("kind"), t(row.kind)}}));
    }

    // Without a map nothing changes and nothing is reported.
    StreamsWorld w;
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

/*
 * Checks the functions that keep a workstream map, on hand-built maps and mail items: bringing a
 * map up to date, filing by rules, picking sample lines and telling whose turn it is. The tests
 * take a fresh map from oneStream(), alter it where needed and compare ids, names and placements,
 * often as the one line of text describeMap gives. No app model or server takes part, and the time
 * is passed in as a plain Timestamp.
 */
#include "windows/WorkstreamUpdate.h"

#include "ui/GistLine.h"
#include "tests/windows/WorkstreamTestMaps.h"

#include <functional>

#include <gtest/gtest.h>

namespace brx {
namespace updatetest {

namespace ws = workstreams;

QString t(const char* s) {
    return QString::fromUtf8(s);
}

// One stream between two areas, with entries for items that a test may leave out of its list to
// have them count as closed. The key T1 is what can bring an unknown item of that thread into
// ws:a.
WorkstreamMap oneStream() {
    WorkstreamMap map = WorkstreamMap::empty();
    map.areas = {{t("area:acme"), t("Acme")}, {t("area:beta"), t("BETA")}};
    map.streams = {{t("ws:a"), t("Pilot"), t("area:acme"), {t("thread:T1")}}};
    map.placed = {{t("old"), t("ws:a")}, {t("closed"), t("ws:a")}};
    map.unsure = {t("closedUnsure"), t("u")};
    return map;
}

TEST(WorkstreamUpdate, NewItemsAreFiledByKeysAndClosedOnesLeave) {
    // One item for each way through: "old" keeps its place although its thread T5 is no key, "u"
    // stays unsure, "closed-again" reaches ws:a by the key T1, and "new" matches nothing and is
    // handed back as unfiled.
    const ws::LoopList items{test::threadItem("old", "T5"), test::threadItem("u", "T6"),
                             test::threadItem("closed-again", "T1"), test::threadItem("new", "T9")};
    const ws::Update update = ws::bringUpToDate(oneStream(), items);
    EXPECT_EQ(test::describeMap(update.map),
              "area:acme=Acme, area:beta=BETA | ws:a=Pilot@area:acme:closed-again,old | unsure:u");
    EXPECT_EQ(test::ids(update.unfiled), TextList{t("new")});
    // Keeping "old" does not add its thread T5 to the keys.
    EXPECT_EQ(update.map.streams[0].keys, TextList{t("thread:T1")});
}

TEST(WorkstreamUpdate, TheOldestEmptyWorkstreamsGoPastTheLimit) {
    WorkstreamMap map = WorkstreamMap::empty();
    map.areas = {{t("area:a"), t("A")}};
    // Two streams too many: ws:0 holds an item and stays, so ws:1 and ws:2, the oldest empty ones,
    // go and ws:3 moves up to index 1.
    for (size_t i = 0; i < ws::streamsKept + 2; ++i)
        map.streams.push_back({t("ws:") + QString::number(i), t("S"), t("area:a"), {}});
    map.placed = {{t("held"), t("ws:0")}};
    const ws::Update update = ws::bringUpToDate(map, {test::threadItem("held", "T")});
    ASSERT_EQ(update.map.streams.size(), ws::streamsKept);
    EXPECT_EQ(update.map.streams[0].id, t("ws:0"));
    EXPECT_EQ(update.map.streams[1].id, t("ws:3"));

    // Below the limit, empty workstreams stay with their keys.
    const ws::Update few = ws::bringUpToDate(oneStream(), {});
    EXPECT_EQ(few.map.streams.size(), 1u);
    EXPECT_TRUE(few.map.placed.empty());
}

TEST(WorkstreamUpdate, FilingByRulesJoinsAreasByName) {
    WorkstreamMap map = oneStream();
    // Set beforehand so that the check at the end shows filing by rules leaves the count alone.
    map.moves = 4;
    Loop acme = test::threadItem("n1", "T7");
    acme.counterpartEmail = t("zed@acme.com");
    acme.title = t("Pilot");
    Loop beta = test::threadItem("n2", "T8");
    beta.counterpartEmail = t("bo@beta.org");
    ws::fileByRules(map, {acme, beta}, Timestamp{9});
    // Beta has no namesake, but its id is taken by BETA: the workstream
    // goes there; a second "Pilot" stands beside the first.
    EXPECT_EQ(test::describeMap(map), "area:acme=Acme, area:beta=BETA | ws:a=Pilot@area:acme:closed,old; "
                                      "ws:pilot=Pilot@area:acme:n1; ws:lunch-on-friday=Lunch on Friday?@area:beta:n2 "
                                      "| unsure:closedUnsure,u");
    EXPECT_EQ(map.moves, 4);
    EXPECT_EQ(map.builtAt, std::nullopt);
}

TEST(WorkstreamUpdate, SampleLines) {
    WorkstreamMap map = oneStream();
    std::vector<Loop> items;
    // This text has 4 + 66 = 70 characters and comes back whole. The next has 4 + 65 + 1 + 20 = 90
    // and is cut at the space after 69, which with the ellipsis makes 70 again.
    const QString seventy = t("Ana ") + QString(66, QLatin1Char('x'));
    const QString ninety = t("Ana ") + QString(65, QLatin1Char('y')) + t(" ") + QString(20, QLatin1Char('z'));
    for (const auto& [id, gistText] : {std::pair{"old", ninety}, {"second", seventy}, {"third", seventy}}) {
        Loop l = test::threadItem(id, "T1");
        l.counterpart = t("Ana");
        l.gist = gistText;
        items.push_back(l);
        map.placed[t(id)] = t("ws:a");
    }
    // Makes sure the gist itself is not shortened, so that the cut seen below comes from
    // sampleLines.
    ASSERT_EQ(gist::gistText(items[0]), ninety);
    const std::vector<QString> lines = ws::sampleLines(map, items).at(t("ws:a"));
    // Three items give two lines; the third has the same text as the second.
    EXPECT_EQ(lines, (std::vector<QString>{t("Ana ") + QString(65, QLatin1Char('y')) + t("\u2026"), seventy}));
}

TEST(WorkstreamUpdate, Balls) {
    const Timestamp now{1000};
    struct Row {
        const char* name;
        std::function<void(Loop&)> set;
        ws::Ball ball;
    };
    // With now at 1000, a snooze until 2000 still holds and one until 500 is over. The first row
    // shows that a follow-up outranks a snooze.
    const Row rows[] = {
        {"a follow-up, even snoozed",
         [](Loop& l) {
             l.kind = Loop::Kind::followUp;
             l.snoozedUntil = Timestamp{2000};
         },
         ws::Ball::them},
        {"snoozed", [](Loop& l) { l.snoozedUntil = Timestamp{2000}; }, ws::Ball::quiet},
        {"snoozed until a time gone by", [](Loop& l) { l.snoozedUntil = Timestamp{500}; }, ws::Ball::you},
        {"work started", [](Loop& l) { l.workStartedAt = Timestamp{10}; }, ws::Ball::agent},
        {"work started, a coding agent's turn",
         [](Loop& l) {
             l.workStartedAt = Timestamp{10};
             l.source = Loop::Source::codex;
             l.kind = Loop::Kind::question;
         },
         ws::Ball::you},
        {"nothing set", [](Loop&) {}, ws::Ball::you},
    };
    for (const Row& row : rows) {
        Loop l = test::threadItem("x", "T");
        row.set(l);
        EXPECT_EQ(ws::ball(l, now), row.ball) << row.name;
    }

    WorkstreamMap map = oneStream();
    Loop waiting = test::threadItem("old", "T");
    waiting.kind = Loop::Kind::followUp;
    Loop working = test::threadItem("w", "T");
    working.workStartedAt = Timestamp{10};
    map.placed[t("w")] = t("ws:a");
    // One item waits on them and one is with the agent: the agent decides for the stream, and its
    // item is listed first.
    EXPECT_EQ(ws::streamBall(map, {waiting, working}, t("ws:a"), now), ws::Ball::agent);
    EXPECT_EQ(test::ids(ws::streamItems(map, {waiting, working}, t("ws:a"), now)), (TextList{t("w"), t("old")}));
    EXPECT_EQ(ws::streamBall(map, {waiting, working}, t("ws:none"), now), ws::Ball::quiet);
}

} // namespace updatetest
} // namespace brx

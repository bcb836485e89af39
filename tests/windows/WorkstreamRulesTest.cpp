/*
 * Checks the grouping that works without a model, and the edits that move an item or merge
 * workstreams. groupByRules names areas and workstreams from companies, repositories, folders,
 * meetings and titles. Moving and merging also carry keys along, because streamFor reads those
 * keys to decide where later items go; a key left behind would send them to the old place.
 */
#include "windows/WorkstreamRules.h"

#include "windows/WorkstreamAnswers.h"
#include "tests/windows/WorkstreamTestMaps.h"

#include <gtest/gtest.h>

namespace brx {
namespace rulestest {

namespace ws = workstreams;

QString t(const char* s) {
    return QString::fromUtf8(s);
}

Loop from(const char* id, const char* thread, const char* name, const char* address) {
    Loop l = test::threadItem(id, thread);
    l.counterpart = t(name);
    l.counterpartEmail = t(address);
    return l;
}

// The mail reference and address are cleared, so the folder is what identifies the project. The
// session ID varies between items to show that it plays no part.
Loop agentItem(const char* id, const char* session, const char* folder) {
    Loop l = test::loop(t(id), Loop::Kind::question, Loop::Source::claudeCode);
    l.gmail = std::nullopt;
    l.counterpart = t("Claude");
    l.counterpartEmail.reset();
    l.agent = AgentRef{.sessionId = t(session), .cwd = t(folder)};
    return l;
}

// A word starts at the beginning or after a space, not after an apostrophe or hyphen, and its
// other letters are lowered. That is why "acme-CO" becomes the area Acme-co below.
TEST(WorkstreamRules, Capitalising) {
    const std::pair<const char*, const char*> rows[] = {
        {"widgets", "Widgets"}, {"mY rEPO", "My Repo"}, {"o'neil-smith", "O'neil-smith"}, {"éclair", "Éclair"},
        {"", ""}};
    for (const auto& [text, out] : rows) EXPECT_EQ(ws::capitalised(t(text)), t(out)) << text;
}

TEST(WorkstreamRules, Grouping) {
    Loop single = test::threadItem("solo", "T9");
    single.title = t("Quarterly numbers");
    single.counterpart = t("Dee");
    // A consumer mail address names no company, so this item falls into the area Other.
    single.counterpartEmail = t("dee@gmail.com");
    Loop reminder = test::loop(t("rem"), Loop::Kind::reminder, Loop::Source::added);
    reminder.gmail = std::nullopt;
    reminder.counterpartEmail.reset();
    reminder.connector = ConnectorRef{.id = t("reminders"), .name = t("Reminders")};
    reminder.counterpart.clear();
    Loop mine = test::loop(t("mine"), Loop::Kind::promise, Loop::Source::added);
    mine.gmail = std::nullopt;
    mine.counterpartEmail.reset();
    // Like a reminder, a promise marked this way belongs to the user's own life and shares the
    // Personal workstream.
    mine.promise = PromiseRef{.forMe = true};
    mine.counterpart.clear();
    Loop company = from("co", "T7", "Zed", "zed@ACME.io");
    Loop sameName = test::threadItem("same", "T8");
    // The area comes from the repository name, not its owner, and so has the same name as the area
    // of ACME.io: one area serves both. Their workstreams stay separate, and the second ID gets
    // -2.
    sameName.link = Url(t("https://github.com/someone/acme/pull/1"));
    Loop slugTaken = agentItem("ag", "s", "/home/kim/acme co");
    Loop longMeeting = from("meet", "T6", "Bo", "bo@beta.org");
    // The name is cut after 40 characters, "A very long meeting title that goes on a", and an
    // ellipsis is added.
    longMeeting.promise = PromiseRef{.meeting = t("A very long meeting title that goes on and on")};
    Loop repo = test::threadItem("pr", "T5");
    // Acme-co and Acme Co are different names with the same slug, so both areas exist and the
    // later one becomes area:acme-co-2. The workstream ID is built from the area's name, so it
    // does not carry that -2.
    repo.link = Url(t("https://github.com/acme/acme-CO/pull/2"));
    struct Row {
        const char* name;
        std::vector<ws::Cluster> clusters;
        std::string map;
    };
    // Ann's three items become "With Ann" across two clusters because her address matches in any
    // case, while a person with a single item gets that item's title.
    const Row rows[] = {
        {"one person in any case, the second cluster after the first",
         {{from("a", "T1", "Ann Lee", "Ann@acme.com"), from("b", "T1", "Ann Lee", "ann@acme.com")},
          {single},
          {from("c", "T2", "Ann Lee", "ANN@ACME.COM")}},
         "area:acme=Acme, area:other=Other | ws:acme-with-ann=With Ann@area:acme:a,b,c; "
         "ws:other-quarterly-numbers=Quarterly numbers@area:other:solo | unsure:"},
        {"a coding agent's project, whatever the session",
         {{agentItem("s1", "one", "/home/me/widgets/")}, {agentItem("s2", "two", "/home/me/widgets")}},
         "area:widgets=Widgets | ws:widgets-claude-in-widgets=Claude in widgets@area:widgets:s1,s2 | unsure:"},
        {"the user's own life", {{reminder}, {mine}},
         "area:personal=Personal | ws:personal-lunch-on-friday=Lunch on Friday?@area:personal:mine,rem | unsure:"},
        {"area names: one area per name, a taken slug, a cut meeting name",
         {{company}, {sameName}, {slugTaken}, {repo}, {longMeeting}},
         "area:acme=Acme, area:acme-co=Acme Co, area:acme-co-2=Acme-co, area:beta=Beta | "
         "ws:acme-lunch-on-friday=Lunch on Friday?@area:acme:co; "
         "ws:acme-lunch-on-friday-2=Lunch on Friday?@area:acme:same; "
         "ws:acme-co-claude-in-acme-co=Claude in acme co@area:acme-co:ag; "
         "ws:acme-co-lunch-on-friday=Lunch on Friday?@area:acme-co-2:pr; "
         "ws:beta-a-very-long-meeting-title-that-goes-on-a=A very long meeting title that goes on a\u2026@area:beta:meet"
         " | unsure:"},
    };
    for (const Row& row : rows) {
        const WorkstreamMap map = ws::groupByRules(row.clusters, Timestamp{5});
        EXPECT_EQ(test::describeMap(map), row.map) << row.name;
        EXPECT_EQ(map.builtBy, t("rules"));
        EXPECT_EQ(map.builtAt, Timestamp{5});
    }
}

// A1 and A2 share a repository key, and one area has no workstreams, so the tests can show which
// keys move and which areas are removed.
WorkstreamMap twoAreas() {
    WorkstreamMap map = WorkstreamMap::empty();
    map.areas = {{t("area:acme"), t("Acme")}, {t("area:beta"), t("Beta")}, {t("area:empty"), t("Empty")}};
    map.streams = {{t("ws:a1"), t("A1"), t("area:acme"), {t("thread:T1"), t("person:ann@acme.com"), t("repo:x/y")}},
                   {t("ws:a2"), t("A2"), t("area:acme"), {t("repo:x/y")}},
                   {t("ws:b1"), t("B1"), t("area:beta"), {t("thread:B")}}};
    map.placed = {{t("i1"), t("ws:a1")}, {t("i2"), t("ws:b1")}};
    map.unsure = {t("i3")};
    return map;
}

// The item was unsure, yet its thread and person keys are still taken from A1, which had them. The
// repository key stays because the item has no link.
TEST(WorkstreamRules, MovingCarriesTheKeys) {
    WorkstreamMap map = twoAreas();
    Loop item = from("i3", "T1", "Ann", "ann@acme.com");
    ws::move(item, t("ws:a2"), map);
    EXPECT_EQ(map.streams[0].keys, TextList{t("repo:x/y")});
    EXPECT_EQ(map.streams[1].keys, (TextList{t("repo:x/y"), t("thread:T1"), t("person:ann@acme.com")}));
    EXPECT_EQ(map.placed.at(t("i3")), t("ws:a2"));
    EXPECT_TRUE(map.unsure.empty());
    EXPECT_EQ(map.moves, 1);
    // A later item from the same person, with no strong key, follows.
    Loop later = test::threadItem("i4", "T1");
    // Without the mail reference only the address is left to match on. It works because the move
    // left a single workstream holding Ann's key.
    later.gmail = std::nullopt;
    later.counterpartEmail = t("ann@acme.com");
    EXPECT_EQ(ws::streamFor(later, map), t("ws:a2"));
}

// Merging a workstream into itself or from an unknown ID changes nothing and is not counted. A
// real merge moves the items, removes the source and then drops areas without workstreams,
// including Empty, which had none before. Acme outlives the loss of A1 because A2 is still in it.
TEST(WorkstreamRules, Merging) {
    struct Row {
        const char* name;
        const char* from;
        const char* into;
        std::string map;
        qint64 merges;
    };
    const Row rows[] = {
        {"into itself", "ws:a1", "ws:a1",
         "area:acme=Acme, area:beta=Beta, area:empty=Empty | ws:a1=A1@area:acme:i1; ws:a2=A2@area:acme:; "
         "ws:b1=B1@area:beta:i2 | unsure:i3",
         0},
        {"an unknown workstream", "ws:none", "ws:a1",
         "area:acme=Acme, area:beta=Beta, area:empty=Empty | ws:a1=A1@area:acme:i1; ws:a2=A2@area:acme:; "
         "ws:b1=B1@area:beta:i2 | unsure:i3",
         0},
        {"the last of its area", "ws:b1", "ws:a2",
         "area:acme=Acme | ws:a1=A1@area:acme:i1; ws:a2=A2@area:acme:i2 | unsure:i3", 1},
        {"across areas", "ws:a1", "ws:b1",
         "area:acme=Acme, area:beta=Beta | ws:a2=A2@area:acme:; ws:b1=B1@area:beta:i1,i2 | unsure:i3", 1},
    };
    for (const Row& row : rows) {
        WorkstreamMap map = twoAreas();
        ws::merge(t(row.from), t(row.into), map);
        EXPECT_EQ(test::describeMap(map), row.map) << row.name;
        EXPECT_EQ(map.merges, row.merges) << row.name;
    }
    WorkstreamMap map = twoAreas();
    ws::merge(t("ws:a1"), t("ws:b1"), map);
    // With A1 gone, B1 has moved from index 2 to 1. Its own key stays first and the merged ones
    // follow in their old order.
    EXPECT_EQ(map.streams[1].keys, (TextList{t("thread:B"), t("thread:T1"), t("person:ann@acme.com"), t("repo:x/y")}));
}

} // namespace rulestest
} // namespace brx

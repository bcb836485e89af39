/*
 * Drives the workstreams page's state object against a real model and checks the rows, menus,
 * texts and preferences that come out of it. A test builds a PageWorld, feeds it a map of areas
 * and workstreams plus a list of open items, then constructs a WorkstreamsPageState on that model
 * and calls it as the UI would. Results are read back from two sides: what the page shows, and
 * what the model's map, defaults or usage records hold afterwards. Two tests call the text and
 * area helpers directly, and the last two load the QML page in a window to check keys, fades and
 * warnings.
 */
#include "windows/WorkstreamsPage.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/PeopleBook.h"
#include "model/records/TrackedUsage.h"
#include "platform/UserDefaults.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/windows/WorkstreamTestMaps.h"

#include <QTemporaryDir>
#include <functional>

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace streamspagetest {

namespace ws = workstreams;
using test::FakeHttpServer;

// Decodes UTF-8, so expected texts can hold characters such as the ellipsis or the angle mark and
// still compare equal to the page's strings.
QString t(const char* s) {
    return QString::fromUtf8(s);
}

// An item as the thread helper makes it, which the page counts as the user's move; tests that need
// another kind or source change the returned copy.
Loop you(const char* id, const char* thread) {
    return test::threadItem(id, thread);
}

// The followUp kind is what turns the item into the other person's move; the counterpart supplies
// the name for "Waiting on" texts.
Loop them(const char* id, const char* thread, const char* who) {
    Loop l = test::threadItem(id, thread);
    l.kind = Loop::Kind::followUp;
    l.counterpart = t(who);
    return l;
}

// Acme holds Pilot (a move of the user's and one of Mei's) and Idle (no
// open item); R&D holds Waiting (Bo's move); one item is unsure.
WorkstreamMap acmeMap() {
    WorkstreamMap map = WorkstreamMap::empty();
    // The ids carry their own "area:" and "ws:" prefixes, and the page puts another in front for
    // its row ids, hence "area:area:acme" and "stream:ws:pilot" in the expectations.
    map.areas = {{t("area:acme"), t("Acme")}, {t("area:rd"), t("R&D")}};
    map.streams = {{t("ws:pilot"), t("Pilot"), t("area:acme"), {}},
                   {t("ws:idle"), t("Idle"), t("area:acme"), {}},
                   {t("ws:waiting"), t("Waiting"), t("area:rd"), {}}};
    // The keys are item ids and must match those in acmeItems; a workstream that no open item
    // points to, like ws:idle, gets no row.
    map.placed = {{t("p1"), t("ws:pilot")}, {t("p2"), t("ws:pilot")}, {t("w1"), t("ws:waiting")}};
    map.unsure = {t("u1")};
    return map;
}

// Each item has a thread of its own. The order is also the order within a card here: p1, the
// user's move, comes ahead of p2.
std::vector<Loop> acmeItems() {
    return {you("p1", "T1"), them("p2", "T2", "Mei Chen"), them("w1", "T3", "Bo Lund"), you("u1", "T4")};
}

// A model with workstreams on, its user defaults in a folder of its own,
// whose AI relay is the fake server.
struct PageWorld {
    // The endpoints, HTTP client and defaults have to be in the environment before makeModel takes
    // it. Setting the model's time from the fake clock lets due dates be worked out from a known
    // moment.
    PageWorld() {
        AppModelEnv env = world.env();
        env.endpoints = Endpoints::under(server.baseUrl());
        env.http = &http;
        env.defaults = &defaults;
        model = makeModel(env);
        coreState(*model).exactNow = world.clock.now();
        // Both preferences are set before a test builds its page, so the page starts out of demo
        // mode and with the feature on.
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.workstreams = true;
        });
    }
    // Gives the model the two things the grouping tests need for a request to go out: agreement to
    // data sharing and a session secret. A world without this call groups by the rules instead.
    void withAI() {
        coreState(*model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = Timestamp{1}; });
        sourcesState(*model).setSecrets({{QString(Keychain::brenvixSession), t("sess-1")}});
    }
    // Puts a finished map in place before the items arrive, so a page built afterwards has
    // something to show at once and is not busy.
    void grouped() {
        listState(*model).setWorkstreamMap(acmeMap());
        coreState(*model).setLoops(acmeItems());
    }
    // Reduces the body to its row ids in display order, which lets a test compare the whole layout
    // in one expectation.
    std::vector<std::string> rows(const ws::WorkstreamsPageState& page) const {
        std::vector<std::string> out;
        for (const ws::PageRow& r : page.bodyRows()) out.push_back(r.id.toStdString());
        return out;
    }
    // Hands out a reference to the page's own row, not a copy, so look the row up again after any
    // call that changes the page.
    static const ws::PageRow& row(const ws::WorkstreamsPageState& page, const char* id) {
        for (const ws::PageRow& r : page.bodyRows())
            if (r.id == t(id)) return r;
        // Static because the function returns by reference: a missing row is reported as a
        // failure, and the caller can still read the empty fields without crashing.
        static const ws::PageRow none;
        ADD_FAILURE() << "no row " << id;
        return none;
    }
    // Counts usage records by name. The menu test uses it to tell a real change to the map from an
    // action that was called off.
    int changedEvents() const {
        return int(std::count_if(usageTracked(*model).begin(), usageTracked(*model).end(),
                                 [](const TrackedUsage& u) { return u.name == t("workstream_changed"); }));
    }

    // Member order matters. The defaults take their path from the folder and the HTTP client takes
    // the world's clock, so both sources come first. The model is last and is therefore destroyed
    // first, while the objects it was given pointers to still exist.
    QTemporaryDir folder;
    UserDefaults defaults{folder.path() + t("/defaults.json")};
    test::ModelWorld world;
    FakeHttpServer server;
    HttpClient http{world.clock};
    ModelHolder model;
};

// With no map yet the page shows a single busy text in place of rows, with or without anything to
// group; only the first case spins and asks the server.
TEST(WorkstreamsPage, TheBusyRowStandsUntilAMapComes) {
    struct Row {
        const char* name;
        bool items;
        const char* text;
        bool spinning;
        int requests;
    };
    const Row rows[] = {
        {"open items, the AI groups", true, "Grouping your work by what it\u2019s for\u2026", true, 1},
        {"nothing open", false, "Nothing open to group", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PageWorld w;
        w.withAI();
        // The reply never finishes, so no map can arrive and the page stays busy for the whole
        // case.
        w.server.on("POST", "/brenvix/api/ai/responses", FakeHttpServer::Reply::hang());
        if (row.items) coreState(*w.model).setLoops(acmeItems());
        ws::WorkstreamsPageState page(*w.model);
        EXPECT_TRUE(page.busy());
        EXPECT_EQ(page.busyText(), t(row.text));
        EXPECT_EQ(page.busySpinning(), row.spinning);
        EXPECT_TRUE(page.bodyRows().empty());
        QCoreApplication::processEvents();
        // Waits for at least the expected number. With nothing open that number is 0, so the wait
        // ends at once.
        EXPECT_TRUE(test::spinUntil([&] {
            return w.server.count(t("/brenvix/api/ai/responses")) >= row.requests;
        })) << "too few grouping requests came";
        // One more turn of the event loop gives a surplus request the chance to show before the
        // exact count is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(w.server.count(t("/brenvix/api/ai/responses")), row.requests);
        // "Group again" while the grouping is out asks again.
        EXPECT_EQ(page.header().value(t("groupAgainHelp")).toString(),
                  t("Throw this map away and group what's open now"));
        // A second press must not be swallowed by the request still out: 1 request becomes 2,
        // while with nothing open 2 * 0 stays 0.
        page.groupAgain();
        EXPECT_TRUE(test::spinUntil([&] {
            return w.server.count(t("/brenvix/api/ai/responses")) >= 2 * row.requests;
        })) << "a second press asked nothing";
        EXPECT_TRUE(page.busy());
    }
}

// The count in the text is 3 because it takes the map's workstreams, including ws:idle, which has
// no open item and so no row on the page.
TEST(WorkstreamsPage, TheIntroCountsTheWorkstreamsAndOnceDismissedStaysAway) {
    PageWorld w;
    w.grouped();
    {
        ws::WorkstreamsPageState page(*w.model);
        ASSERT_FALSE(page.busy());
        EXPECT_TRUE(page.introShown());
        EXPECT_EQ(page.introText(), t("Brenvix grouped your open work into 3 workstreams. Something in the wrong "
                                      "place? Right-click it to move it, and the next one like it goes there too."));
        // Opening a workstream only hides the intro for the time being. The test goes back to all
        // work before dismissing it, so the later check rests on the dismissal and not on the
        // zoom.
        page.openStream(t("ws:pilot"));
        EXPECT_FALSE(page.introShown());
        page.allWork();
        page.dismissIntro();
        EXPECT_FALSE(page.introShown());
    }
    // A second page on the same model stands for opening the window again: the dismissal has to
    // come from the stored defaults, as the first page is gone.
    ws::WorkstreamsPageState again(*w.model);
    EXPECT_FALSE(again.introShown());
    EXPECT_EQ(w.defaults.boolValue(t(ws::kIntroSeenKey)), true);
}

// Ten items go in: a handoff and a plain item that do not qualify, two overdue promises and six
// agent questions that do. Of those eight the page shows the first four.
TEST(WorkstreamsPage, NeedsYouNowShowsTheFirstFourAgentTurnsOrDueItems) {
    PageWorld w;
    const Timestamp now = coreState(*w.model).exactNow;
    std::vector<Loop> items;
    Loop handoff = you("handoff", "H");
    // Comes from a coding agent but is a handoff, not a question, so the source alone must not
    // earn a chip.
    handoff.source = Loop::Source::claudeCode;
    handoff.kind = Loop::Kind::handoff;
    items.push_back(handoff);
    items.push_back(you("plain", "P"));
    for (int i = 0; i < 2; ++i) {
        // The pointer from qPrintable is good only until the end of the full expression, which is
        // why the strings are built inside the call.
        Loop due = you(qPrintable(t("due") + QString::number(i)), qPrintable(t("D") + QString::number(i)));
        due.kind = Loop::Kind::promise;
        PromiseRef p;
        // 86400 seconds before the model's time, so the promise is a full day overdue.
        p.dueDate = now - 86400;
        due.promise = p;
        items.push_back(due);
    }
    for (int i = 0; i < 6; ++i) {
        Loop agent = you(qPrintable(t("agent") + QString::number(i)), qPrintable(t("A") + QString::number(i)));
        agent.source = Loop::Source::codex;
        agent.kind = Loop::Kind::question;
        agent.counterpart = t("Codex");
        items.push_back(agent);
    }
    coreState(*w.model).setLoops(items);
    listState(*w.model).setWorkstreamMap(acmeMap());
    // The chips follow the order of the items to group, whatever it is.
    std::vector<QString> qualifying;
    // Builds the expectation from the same list the page groups, minus the two ids that do not
    // qualify. The test thus checks the filter and the cut at four without fixing how the items
    // are sorted.
    for (const Loop& l : ws::workstreamItems(*w.model))
        if (l.id != t("handoff") && l.id != t("plain")) qualifying.push_back(l.id);
    ASSERT_EQ(qualifying.size(), 8u);
    // Focuses the second qualifying item, so among the four chips only index 1 may be marked.
    coreState(*w.model).setFocusedLoopID(qualifying[1]);
    ws::WorkstreamsPageState page(*w.model);
    ASSERT_EQ(page.chipRows().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(page.chipRows()[i].id, qualifying[i]);
        EXPECT_EQ(page.chipRows()[i].focused, i == 1);
    }
}

TEST(WorkstreamsPage, AreasShowTheirWorkstreamsWithItems) {
    PageWorld w;
    w.grouped();
    ws::WorkstreamsPageState page(*w.model);
    // Idle has no open item and is left out, though its area stays for Pilot. The item the map is
    // unsure about comes last, under a row of its own.
    EXPECT_EQ(w.rows(page), (std::vector<std::string>{"area:area:acme", "stream:ws:pilot", "area:area:rd",
                                                       "stream:ws:waiting", "unsure", "item:u1"}));
    const ws::PageRow& acme = PageWorld::row(page, "area:area:acme");
    EXPECT_EQ(acme.title, t("Acme"));
    // Only the user's moves count: Pilot holds two items, one of them someone else's, so the area
    // says 1. An area with none, like R&D, has an empty detail rather than a zero.
    EXPECT_EQ(acme.detail, t("1 yours"));
    EXPECT_EQ(PageWorld::row(page, "area:area:rd").detail, QString());
    const ws::PageRow& pilot = PageWorld::row(page, "stream:ws:pilot");
    // The colour name stands for whose move it is. One open move by the user is enough to make the
    // whole card "Your move", even with another item waiting on someone.
    EXPECT_EQ(pilot.ball, t("dusk"));
    EXPECT_EQ(pilot.ballHelp, t("Your move"));
    EXPECT_EQ(pilot.badge, t("1"));
    EXPECT_EQ(pilot.badgeHelp, t("1 is your move"));
    EXPECT_FALSE(pilot.separator);
    EXPECT_EQ(pilot.foldSymbol, t("chevron.right"));
    EXPECT_EQ(pilot.foldHelp, t("Show its cards here"));
    const ws::PageRow& waiting = PageWorld::row(page, "stream:ws:waiting");
    // The item's counterpart has a full name; the card uses the first word only.
    EXPECT_EQ(waiting.detail, t("Waiting on Bo"));
    EXPECT_EQ(waiting.ballHelp, t("Their move"));
    EXPECT_TRUE(waiting.badge.isEmpty());

    // Unfolded, the card shows its items, the user's move first; the second
    // has a hairline over it.
    page.toggleFold(t("ws:pilot"));
    EXPECT_EQ(w.rows(page), (std::vector<std::string>{"area:area:acme", "stream:ws:pilot", "item:p1", "item:p2",
                                                       "area:area:rd", "stream:ws:waiting", "unsure", "item:u1"}));
    EXPECT_EQ(PageWorld::row(page, "stream:ws:pilot").foldHelp, t("Hide its cards"));
    EXPECT_FALSE(PageWorld::row(page, "item:p1").separator);
    EXPECT_TRUE(PageWorld::row(page, "item:p2").separator);
    EXPECT_TRUE(PageWorld::row(page, "item:p2").areaEnd);

    // Only my moves: R&D holds none and goes.
    page.toggleMineOnly();
    EXPECT_EQ(page.header().value(t("mineHelp")).toString(), t("Show every workstream"));
    EXPECT_EQ(w.rows(page), (std::vector<std::string>{"area:area:acme", "stream:ws:pilot", "item:p1", "item:p2",
                                                       "unsure", "item:u1"}));
    page.toggleMineOnly();
    EXPECT_EQ(page.header().value(t("mineHelp")).toString(),
              t("Show only workstreams where something is your move"));
}

// Runs with 0, 1 and 2 moves of the user's to cover the empty badge and the singular and plural
// help.
TEST(WorkstreamsPage, BadgesCountTheUsersMoves) {
    struct Row {
        int mine;
        const char* badge;
        const char* help;
    };
    const Row rows[] = {{0, "", ""}, {1, "1", "1 is your move"}, {2, "2", "2 are your move"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mine);
        PageWorld w;
        WorkstreamMap map = acmeMap();
        // Someone else's item is always present. Without it the case with 0 moves would leave
        // Pilot with no open item, and the row looked up below would not exist.
        std::vector<Loop> items{them("p0", "T0", "Mei")};
        // Replaces the placements of acmeMap entirely; the loop then adds m0, m1 and so on, each
        // to the item list and to the map under the same id.
        map.placed = {{t("p0"), t("ws:pilot")}};
        for (int i = 0; i < row.mine; ++i) {
            const QString id = t("m") + QString::number(i);
            items.push_back(you(qPrintable(id), qPrintable(t("M") + QString::number(i))));
            map.placed[id] = t("ws:pilot");
        }
        listState(*w.model).setWorkstreamMap(map);
        coreState(*w.model).setLoops(items);
        ws::WorkstreamsPageState page(*w.model);
        const ws::PageRow& pilot = PageWorld::row(page, "stream:ws:pilot");
        EXPECT_EQ(pilot.badge, t(row.badge));
        EXPECT_EQ(pilot.badgeHelp, t(row.help));
        // The area sums its workstreams, and Pilot is the only one with items, so badge and area
        // agree: 2 moves give "2" and "2 yours".
        EXPECT_EQ(PageWorld::row(page, "area:area:acme").detail,
                  row.mine ? QString::number(row.mine) + t(" yours") : QString());
    }
}

// Inside an opened workstream the areas give way to one group per side, the user's first, and the
// unsure group is gone.
TEST(WorkstreamsPage, AnOpenedWorkstreamGroupsItsItemsByWhoseMoveItIs) {
    PageWorld w;
    w.grouped();
    ws::WorkstreamsPageState page(*w.model);
    page.openStream(t("ws:pilot"));
    const QVariantMap head = page.header();
    EXPECT_TRUE(head.value(t("zoomed")).toBool());
    EXPECT_EQ(head.value(t("backTitle")).toString(), t("All work"));
    EXPECT_EQ(head.value(t("areaText")).toString(), t("Acme \u203A"));
    EXPECT_EQ(w.rows(page), (std::vector<std::string>{"zoom:ws:pilot", "group:dusk", "item:p1", "group:sea",
                                                       "item:p2"}));
    EXPECT_EQ(PageWorld::row(page, "group:dusk").title, t("Your move"));
    EXPECT_EQ(PageWorld::row(page, "group:sea").title, t("Waiting on them"));

    // A workstream gone from the map: every area again, "Your work", and
    // still no unsure group while the stale id stands.
    page.openStream(t("ws:gone"));
    EXPECT_FALSE(page.header().value(t("zoomed")).toBool());
    EXPECT_EQ(page.header().value(t("title")).toString(), t("Your work"));
    EXPECT_EQ(w.rows(page),
              (std::vector<std::string>{"area:area:acme", "stream:ws:pilot", "area:area:rd", "stream:ws:waiting"}));
    // The id that no longer exists still counts as an opened workstream for the intro, even though
    // the header is not zoomed.
    EXPECT_FALSE(page.introShown());
}

// One world is carried through all the steps, so each relies on the map the earlier ones left: p1
// moves to ws:waiting, Pilot merges into it, and it is then renamed.
TEST(WorkstreamsPage, TheMenusMoveMergeAndRename) {
    PageWorld w;
    w.grouped();
    ws::WorkstreamsPageState page(*w.model);

    // "Move to": by area, the current workstream off, a workstream without
    // an open item left out; names show "&" as itself.
    page.openItemMenu(t("p1"));
    ASSERT_EQ(page.menuEntries().size(), 1u);
    const ws::MenuEntry& moveTo = page.menuEntries()[0];
    EXPECT_EQ(moveTo.title, t("Move to"));
    std::vector<std::string> titles;
    // Packs kind, title and whether the entry can be chosen into one string, with "+" for enabled
    // and "-" for disabled, so the whole submenu is compared at once.
    for (const ws::MenuEntry& e : moveTo.entries)
        titles.push_back((e.kind + u':' + e.title + (e.enabled ? u'+' : u'-')).toStdString());
    // The doubled "&" keeps a menu from reading it as the mark for a shortcut letter. Headings are
    // disabled like the current workstream, but for being labels.
    EXPECT_EQ(titles, (std::vector<std::string>{"heading:Acme-", "action:Pilot-", "heading:R&&D-", "action:Waiting+",
                                                "divider:+", "action:New workstream\u2026+"}));
    // Entries 0 and 2 are headings and 1 is the current workstream, so index 3 is "Waiting".
    page.choose(moveTo.entries[3].choice);
    EXPECT_EQ(listState(*w.model).workstreamMap()->placed.at(t("p1")), t("ws:waiting"));
    EXPECT_EQ(w.changedEvents(), 1);

    // "Merge into": every other workstream with an item, as "<area> › <name>".
    page.openStream(t("ws:pilot"));
    page.openStreamMenu(t("ws:pilot"));
    ASSERT_EQ(page.menuEntries().size(), 2u);
    EXPECT_EQ(page.menuEntries()[0].title, t("Rename\u2026"));
    ASSERT_EQ(page.menuEntries()[1].entries.size(), 1u);
    EXPECT_EQ(page.menuEntries()[1].entries[0].title, t("R&&D \u203A Waiting"));
    page.choose(page.menuEntries()[1].entries[0].choice);
    // The merged workstream leaves the map, so the page, which had it open, follows to the one
    // that took its items.
    EXPECT_EQ(page.state().zoomed, t("ws:waiting"));
    EXPECT_FALSE(listState(*w.model).workstreamMap()->streamByID(t("ws:pilot")));
    EXPECT_EQ(w.changedEvents(), 2);

    // "Rename…" opens the dialog on the current name; an empty name closes
    // it and changes nothing.
    page.openStreamMenu(t("ws:waiting"));
    page.choose(page.menuEntries()[0].choice);
    EXPECT_TRUE(page.renameOpen());
    EXPECT_EQ(page.renameText(), t("Waiting"));
    page.setRenameText(QString());
    page.rename();
    EXPECT_FALSE(page.renameOpen());
    EXPECT_EQ(listState(*w.model).workstreamMap()->streamByID(t("ws:waiting"))->name, t("Waiting"));
    // Still 2, one for the move and one for the merge: the rename with an empty name must not
    // record a change.
    EXPECT_EQ(w.changedEvents(), 2);
    page.openStreamMenu(t("ws:waiting"));
    page.choose(page.menuEntries()[0].choice);
    page.setRenameText(t("Launch"));
    page.rename();
    EXPECT_EQ(listState(*w.model).workstreamMap()->streamByID(t("ws:waiting"))->name, t("Launch"));

    // "New workstream…" takes the fields as typed; "Cancel" calls nothing.
    page.allWork();
    page.openItemMenu(t("u1"));
    // An unsure item is in no workstream, so no action is switched off as the current one; only
    // headings may be disabled.
    for (const ws::MenuEntry& e : page.menuEntries()[0].entries) EXPECT_TRUE(e.enabled || e.kind == t("heading"));
    // "New workstream…" is the last entry, which is why back() finds it however many workstreams
    // come before it.
    page.choose(page.menuEntries()[0].entries.back().choice);
    EXPECT_TRUE(page.newOpen());
    EXPECT_EQ(page.newArea(), QString());
    page.cancelNew();
    EXPECT_FALSE(page.newOpen());
    page.openItemMenu(t("u1"));
    page.choose(page.menuEntries()[0].entries.back().choice);
    page.setNewName(t("Security review"));
    page.setNewArea(t("Quillmere"));
    page.moveToNew();
    EXPECT_FALSE(page.newOpen());
    // The new id is made from the area and the name, in lower case with hyphens. Placing the item
    // also takes it off the unsure list.
    EXPECT_EQ(listState(*w.model).workstreamMap()->placed.at(t("u1")), t("ws:quillmere-security-review"));
    EXPECT_TRUE(listState(*w.model).workstreamMap()->unsure.empty());
}

// Grouping again drops the opened workstream, whose id might not survive a new map, but keeps the
// set of unfolded cards. The rules are used because withAI was not called, and they finish within
// the call, so no wait is needed.
TEST(WorkstreamsPage, GroupAgainThrowsTheMapAwayAndGroupsAfresh) {
    PageWorld w;
    w.grouped();
    ws::WorkstreamsPageState page(*w.model);
    page.openStream(t("ws:pilot"));
    page.toggleFold(t("ws:pilot"));
    page.groupAgain();
    // Without a model the rules group at once.
    ASSERT_FALSE(page.busy());
    EXPECT_EQ(page.state().zoomed, std::nullopt);
    EXPECT_EQ(page.state().expanded, std::set<QString>{t("ws:pilot")});
    EXPECT_EQ(listState(*w.model).workstreamMap()->builtBy, t("rules"));
}

// Checks two texts for one item: the status line on a workstream's card and the ask line on the
// item. Each case starts from the same item and changes only what matters to it.
TEST(WorkstreamsPage, CardTexts) {
    const Timestamp now{1000};
    PageWorld w;
    coreState(*w.model).exactNow = now;
    WorkstreamMap map = acmeMap();
    struct Row {
        const char* name;
        std::function<void(Loop&)> set;
        ws::Ball ball;
        // An empty status means the case does not check the status line; the ask line is compared
        // in every case.
        const char* status;
        const char* ask;
    };
    // The first two cases differ by a colon. "Pilot renewal is due" loses the workstream's name,
    // while "Pilot: renewal" is kept whole. In the last case the item is the user's, but the ball
    // asked for is quiet, so the status falls back to "Nothing open".
    const Row rows[] = {
        {"the user's move, the workstream's name cut",
         [](Loop& l) {
             l.counterpart = t("Pilot");
             l.gist = t("Pilot renewal is due");
         },
         ws::Ball::you, "renewal is due", "Pilot: needs you"},
        {"a name with a colon stays",
         [](Loop& l) {
             l.counterpart = t("Pilot");
             l.gist = t("Pilot: renewal");
         },
         ws::Ball::you, "Pilot: renewal", "Pilot: needs you"},
        {"someone else's move",
         [](Loop& l) { l.kind = Loop::Kind::followUp; }, ws::Ball::them, "Waiting on Ana", "Ana: needs you"},
        {"an agent at work",
         [](Loop& l) { l.workStartedAt = Timestamp{10}; }, ws::Ball::agent, "Your agent is on it",
         "Ana: needs you"},
        {"a coding agent's question",
         [](Loop& l) {
             l.source = Loop::Source::claudeCode;
             l.kind = Loop::Kind::question;
             l.counterpart = t("Claude Code");
         },
         ws::Ball::you, "", "Claude Code: answer a question"},
        {"an approval with no one named",
         [](Loop& l) {
             l.kind = Loop::Kind::approval;
             l.counterpart.clear();
         },
         ws::Ball::you, "", "Approve a command"},
        {"no item of the ball", [](Loop&) {}, ws::Ball::quiet, "Nothing open", "Ana: needs you"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The id p1 is the one acmeMap places in ws:pilot, which is how the status line can know
        // the name to cut. The two-word counterpart shows that the texts keep just the first name.
        Loop l = you("p1", "T1");
        l.counterpart = t("Ana Lima");
        row.set(l);
        if (*row.status) {
            EXPECT_EQ(ws::statusLine(*w.model, map, {l}, row.ball), t(row.status));
        }
        EXPECT_EQ(ws::askLine(*w.model, l), t(row.ask));
    }
}

// A company's mail domain gives the area its name, with a capital. A consumer address says nothing
// about a company, so there a promise made to the user yields "Personal". With neither, the guess
// is empty.
TEST(WorkstreamsPage, TheAreaGuess) {
    struct Row {
        const char* name;
        std::function<void(Loop&)> set;
        const char* area;
    };
    const Row rows[] = {
        {"a company address", [](Loop& l) { l.counterpartEmail = t("zed@quillmere.com"); }, "Quillmere"},
        {"a promise to the user from consumer mail",
         [](Loop& l) {
             l.counterpartEmail = t("zed@gmail.com");
             l.kind = Loop::Kind::promise;
             PromiseRef p;
             p.forMe = true;
             l.promise = p;
         },
         "Personal"},
        {"nothing to go by", [](Loop&) {}, ""},
    };
    for (const Row& row : rows) {
        Loop l = you("x", "T");
        row.set(l);
        EXPECT_EQ(ws::areaGuess(l), t(row.area)) << row.name;
    }
}

// The page alone in a window.
const char* const kPageWindow = R"(import QtQuick
import Brenvix
Window {
    required property WorkstreamsPageState page
    width: 420; height: 600; visible: true
    id: win
    WorkstreamsPage { width: 420; page: win.page }
})";

// The page drawn offscreen in its states, with no QML warning.
TEST(WorkstreamsPage, DrawsWithoutWarnings) {
    PageWorld w;
    w.grouped();
    ws::WorkstreamsPageState page(*w.model);
    // The window gets a pointer to the page, not a copy. Page is declared first, so the window and
    // its bindings are destroyed before the object they read.
    test::QmlWindow window(kPageWindow, {{t("page"), QVariant::fromValue(&page)}});
    ASSERT_TRUE(window.window) << window.error;
    page.toggleFold(t("ws:pilot"));
    QCoreApplication::processEvents();
    // The rename dialog takes its keys: typed text goes to the page, Return
    // renames, Escape closes without a change.
    page.openStreamMenu(t("ws:pilot"));
    page.choose(page.menuEntries()[0].choice);
    // Keys go to whichever item has the focus, so the test waits until the dialog's text field
    // holds it; sent earlier, they would be lost.
    ASSERT_TRUE(test::spinUntil([&] { return window.window->activeFocusItem() &&
                                             window.window->activeFocusItem()->inherits("QQuickTextInput"); }));
    // End puts the cursor after the name and clears any selection, so the typed letter is added,
    // giving "Pilots", rather than replacing the text.
    QTest::keyClick(window.window, Qt::Key_End);
    QTest::keyClick(window.window, 's');
    EXPECT_EQ(page.renameText(), t("Pilots"));
    QTest::keyClick(window.window, Qt::Key_Return);
    EXPECT_FALSE(page.renameOpen());
    EXPECT_EQ(listState(*w.model).workstreamMap()->streamByID(t("ws:pilot"))->name, t("Pilots"));
    page.openStreamMenu(t("ws:pilot"));
    page.choose(page.menuEntries()[0].choice);
    ASSERT_TRUE(test::spinUntil([&] { return window.window->activeFocusItem() &&
                                             window.window->activeFocusItem()->inherits("QQuickTextInput"); }));
    // The field must differ from the stored name before Escape, otherwise closing without a change
    // would prove nothing.
    QTest::keyClick(window.window, 'x');
    QTest::keyClick(window.window, Qt::Key_Escape);
    EXPECT_FALSE(page.renameOpen());
    EXPECT_EQ(listState(*w.model).workstreamMap()->streamByID(t("ws:pilot"))->name, t("Pilots"));
    // Also draws the opened workstream and then the page after regrouping, so warnings from those
    // states are caught by the check at the end.
    page.openStream(t("ws:pilot"));
    QCoreApplication::processEvents();
    page.groupAgain();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.warnings.isEmpty()) << window.warnings.join(u'\n').toStdString();
}

// Unfolding a card fades its items in; folding it fades them out, drawn
// until the fade ends; the rows below move rather than jump.
TEST(WorkstreamsPage, FoldingFadesTheItemsInAndOut) {
    PageWorld w;
    w.grouped();
    ws::WorkstreamsPageState page(*w.model);
    test::QmlWindow window(kPageWindow, {{t("page"), QVariant::fromValue(&page)}});
    ASSERT_TRUE(window.window) << window.error;
    // Walks the visual tree depth first. A match needs the row's id and also a "page" property, so
    // an item that merely carries the row is passed over. It is a std::function because the lambda
    // calls itself by name.
    const std::function<QQuickItem*(QQuickItem*, const QString&)> find = [&](QQuickItem* in,
                                                                              const QString& id) -> QQuickItem* {
        if (in->property("row").toMap().value(t("id")).toString() == id && in->property("page").isValid())
            return in;
        for (QQuickItem* child : in->childItems())
            if (QQuickItem* found = find(child, id))
                return found;
        return nullptr;
    };
    // Searches anew on each call and returns null when the row is not drawn. Row items come and go
    // with the fold, so a pointer kept across a wait may no longer be good.
    const auto drawn = [&](const char* id) { return find(window.window->contentItem(), t(id)); };
    window.layOut();
    ASSERT_EQ(drawn("item:p1"), nullptr);
    page.toggleFold(t("ws:pilot"));
    QCoreApplication::processEvents();
    window.layOut();
    QQuickItem* item = drawn("item:p1");
    ASSERT_NE(item, nullptr);
    EXPECT_LT(item->opacity(), 1.0) << "comes in with a fade";
    // Looks the item up twice within the condition, so a moment without it counts as "not yet"
    // instead of being read through null.
    ASSERT_TRUE(test::spinUntil([&] { return drawn("item:p1") && drawn("item:p1")->opacity() == 1.0; }));

    page.toggleFold(t("ws:pilot"));
    QCoreApplication::processEvents();
    window.layOut();
    item = drawn("item:p1");
    ASSERT_NE(item, nullptr) << "still drawn as it begins to fade";
    // Heard as it happens: a loaded machine may poll only after the fade.
    bool faded = item->opacity() < 1.0;
    // Follows the opacity by signal, starting from the value already reached. With the item itself
    // as context, the connection ends when the item is destroyed, which is just what the next line
    // waits for.
    QObject::connect(item, &QQuickItem::opacityChanged, item, [&faded, item] { faded = faded || item->opacity() < 1.0; });
    EXPECT_TRUE(test::spinUntil([&] { return drawn("item:p1") == nullptr; }));
    EXPECT_TRUE(faded) << "fades out";
    EXPECT_TRUE(window.warnings.isEmpty()) << window.warnings.join(u'\n').toStdString();
}

} // namespace streamspagetest
} // namespace brx

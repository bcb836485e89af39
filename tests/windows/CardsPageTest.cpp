// The Email and Agents homes: where the tail that can wait is cut, which
// headings stand over which rows, when the pointer to Settings stands
// instead, and what opening a row does.

#include "windows/pages/CardsPage.h"
#include "ui/RowMenus.h"
#include "model/LoopAsk.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "model/records/AgentWork.h"
#include "model/records/Stance.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "windows/pages/ProductHomesView.h"

#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <vector>

namespace brx::windows::cards_page_test {
namespace {

// Tests the card pages from the inside out: canWaitStart and matterCountTexts on plain lists,
// cardsLayout on inputs filled by hand, inboxPageInputs and agentsPageInputs on a real model, and
// last CardsPageView and the page frame in a QML window. The loops of the first two groups come
// from replies, which joins a prefix and a number from 1, so replies(2, "b") gives b1 and b2 and
// each list can have ids of its own. The model tests share CardsHome and its fixed time, so ages
// come out the same on every run. Opening an item is judged by the list state, through productHome
// and shownLoopID.
std::vector<Loop> replies(std::size_t n, const std::string& prefix = "r") {
    std::vector<Loop> loops;
    for (std::size_t i = 0; i < n; ++i)
        loops.push_back(test::loop(QString::fromStdString(prefix + std::to_string(i + 1))));
    return loops;
}

TEST(CardsSplit, TheTailThatCanWaitFollowsTheLastItemThatLeads) {
    // A list is cut after its last leading item, but only if it has more than ten items and at
    // least two follow. With the 10th leading, 11 items leave one behind and stay whole, while 12
    // leave two and are cut. Ten items stay whole even though five follow the last leading one.
    const struct {
        const char* name;
        std::size_t size;
        std::set<std::size_t> leading; // 1-based places
        // Both the number of items before the cut and the zero-based index of the first that can
        // wait: 9 puts items[9], the 10th item, at the head of the tail.
        std::optional<std::size_t> cut;
        const char* matter;
        const char* canWait;
    } rows[] = {
        {"11, the 9th leads", 11, {9}, 9, "9 matter today", "2 can wait"},
        {"11, the 2nd and 9th lead", 11, {2, 9}, 9, "9 matter today", "2 can wait"},
        {"11, the 10th leads: one follows", 11, {10}, std::nullopt, "", ""},
        {"11, the last leads", 11, {11}, std::nullopt, "", ""},
        {"11, none leads", 11, {}, std::nullopt, "", ""},
        {"11, the 1st leads", 11, {1}, 1, "1 matters today", "10 can wait"},
        {"10 is never split", 10, {1, 5}, std::nullopt, "", ""},
        {"12, the 10th leads", 12, {10}, 10, "10 matter today", "2 can wait"},
    };
    for (const auto& row : rows) {
        const std::vector<Loop> items = replies(row.size);
        // Finds the item's place by its id, as the callback is given only the loop. Places count
        // from 1, hence the minus one.
        const auto leads = [&](const Loop& l) {
            for (std::size_t place : row.leading)
                if (l.id == items[place - 1].id)
                    return true;
            return false;
        };
        const std::optional<std::size_t> cut = canWaitStart(items, leads);
        EXPECT_EQ(cut, row.cut) << row.name;
        // With no cut there are no counts to word, so the row's two empty texts aren't compared.
        if (!cut)
            continue;
        // For 11 items cut at 9 this asks for the words for 9 and 2. A count of one takes
        // "matters" in place of "matter".
        const auto [matter, wait] = matterCountTexts(*cut, items.size() - *cut);
        EXPECT_EQ(matter, QString::fromLatin1(row.matter)) << row.name;
        EXPECT_EQ(wait, QString::fromLatin1(row.canWait)) << row.name;
    }
}

// The part of a layout that the table compares: heading texts with the space above them, and how
// many rows each section has.
struct Shown {
    std::vector<std::pair<QString, double>> headings;
    std::vector<std::size_t> rows;
};

// A section without a heading adds to rows but not to headings, so the two lists can differ in
// length. Recent entries are kept apart from the ordinary rows, so a section that has them is
// counted by them.
Shown shown(const CardsLayout& layout) {
    Shown s;
    for (const CardsSection& section : layout.sections) {
        if (section.heading)
            s.headings.push_back({*section.heading, section.topSpace});
        s.rows.push_back(section.recent.empty() ? section.rows.size() : section.recent.size());
    }
    return s;
}

// Fills in the name and nothing else, so the line, the selection and the tooltip checked further
// down must come from cardsLayout itself.
PageRowData plainRow(const Loop& loop) {
    PageRowData row;
    row.name = loop.counterpart;
    return row;
}

TEST(CardsLayoutTest, HeadingsFollowWhatThePageHolds) {
    const AtWorkRow agent{LoopSource::cursor, QStringLiteral("Cursor"), QStringLiteral("in web"),
                          QStringLiteral("Working"), QStringLiteral("12 min")};
    Activity entry;
    entry.title = QStringLiteral("Replied");
    const QString empty = QStringLiteral("Nothing here.");
    using H = std::vector<std::pair<QString, double>>;
    // The first heading has 4 above it and each later one 18. "Sent to Today" is left out when the
    // items stand alone in the plain look, and comes back once another group shares the page or
    // the look is the one-list one.
    const struct {
        const char* name;
        std::size_t loops, canWait, waiting;
        bool working, recent, oneList;
        H headings;
        // One number for each section, an empty one included: agents at work with no card give 1
        // and 0, where the second section has neither heading nor rows.
        std::vector<std::size_t> rows;
        // Agents at work keep the empty text away; recent entries don't, as they are no open
        // items.
        bool emptyShown;
    } rows[] = {
        {"a split list", 9, 2, 0, false, false, false, {{"9 matter today", 4}, {"2 can wait", 18}}, {9, 2}, false},
        {"one that matters", 1, 2, 0, false, false, false, {{"1 matters today", 4}, {"2 can wait", 18}}, {1, 2}, false},
        {"items alone, plain look", 3, 0, 0, false, false, false, {}, {3}, false},
        {"items alone, one-list look", 3, 0, 0, false, false, true, {{"Sent to Today", 4}}, {3}, false},
        {"agents at work, no card", 0, 0, 0, true, false, false, {{"Working now", 4}}, {1, 0}, false},
        {"agents at work and a card", 1, 0, 0, true, false, false, {{"Working now", 4}, {"Sent to Today", 18}},
         {1, 1}, false},
        {"nothing, plain look", 0, 0, 0, false, false, false, {}, {0}, true},
        {"nothing, one-list look", 0, 0, 0, false, false, true, {{"Sent to Today", 4}}, {0}, true},
        {"nothing but recent entries", 0, 0, 0, false, true, false, {{"Sent to Today", 4}, {"Recent", 18}}, {0, 1}, true},
        {"items and waits", 2, 0, 1, false, false, false, {{"Sent to Today", 4}, {"Waiting on", 18}}, {2, 1}, false},
    };
    for (const auto& row : rows) {
        CardsPageInputs in;
        in.loops = replies(row.loops, "a");
        in.canWait = replies(row.canWait, "b");
        in.waiting = replies(row.waiting, "c");
        if (row.working)
            in.working = {agent};
        if (row.recent)
            in.recent = {entry};
        // Given in every row, so it is the layout that decides whether the text shows.
        in.empty = empty;
        in.line = [](const Loop& l) { return QStringLiteral("line of ") + l.id; };
        const CardsLayout layout = cardsLayout(in, row.oneList, QStringLiteral("b2"), plainRow);
        const Shown s = shown(layout);
        H expected;
        for (const auto& [text, space] : row.headings)
            expected.push_back({text, space});
        EXPECT_EQ(s.headings, expected) << row.name;
        EXPECT_EQ(s.rows, row.rows) << row.name;
        EXPECT_EQ(layout.emptyText.has_value(), row.emptyShown) << row.name;
        // The key order: the items, those that can wait, the waits; never an agent.
        QStringList order;
        // Recent entries stay out of the key order too: the row that has nothing else expects an
        // empty order.
        for (const auto* list : {&in.loops, &in.canWait, &in.waiting})
            for (const Loop& l : *list)
                order.append(l.id);
        EXPECT_EQ(layout.order, order) << row.name;
    }

    // The rows: the page's line, the picked one selected, agents open nothing.
    CardsPageInputs in;
    in.working = {agent};
    in.loops = replies(1, "a");
    in.canWait = {};
    in.line = [](const Loop& l) { return QStringLiteral("line of ") + l.id; };
    const CardsLayout layout = cardsLayout(in, false, QStringLiteral("a1"), plainRow);
    // Stops here if a section is missing, since the lines below index both.
    ASSERT_EQ(layout.sections.size(), 2u);
    const PageRowData& atWork = layout.sections[0].rows[0];
    // An empty id is what marks a row that can't be opened.
    EXPECT_TRUE(atWork.id.isEmpty());
    EXPECT_FALSE(atWork.selected);
    EXPECT_FALSE(atWork.logo.has_value()) << "Cursor has no logo";
    // The symbol stands in where the source has no logo.
    EXPECT_EQ(atWork.symbol, QStringLiteral("circle"));
    const PageRowData& item = layout.sections[1].rows[0];
    EXPECT_EQ(item.line, QStringLiteral("line of a1"));
    EXPECT_TRUE(item.selected);
    EXPECT_EQ(item.toolTip, QStringLiteral("Open it in Today"));
}

// The order of the members matters: world is built before the model that takes its env(), and is
// destroyed after it. The reference only saves the tests from going through modelOwned.
struct CardsHome : ::testing::Test {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    Timestamp now = Timestamp::fromUnixSeconds(1781000000);

    void SetUp() override {
        // The model's clock is set to the same moment the tests count back from, so an item
        // received at now - 3600 is exactly an hour old for both.
        test::setNow(model, now);
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    }
};

TEST_F(CardsHome, TheEmailHomePointsToSettingsUntilGmailHasSomething) {
    {
        // This view is gone at the end of the block, so the one below is built with the item
        // already in the model.
        CardsPageView view(model, ProductHome::inbox);
        EXPECT_TRUE(view.isPointer());
        EXPECT_EQ(view.pointerButton(), QStringLiteral("Connect Gmail"));
        ASSERT_EQ(view.sampleRows().size(), 2);
        EXPECT_EQ(view.sampleRows()[0].toMap()[QStringLiteral("name")], QStringLiteral("Ines Calloway"));
    }
    // A Gmail item with no account connected still gives the list.
    Loop mail = test::loop(QStringLiteral("gmail:1"));
    mail.receivedAt = now - 3600;
    mail.title = QStringLiteral("Can you confirm the pilot start date?");
    // Different from the title on purpose, so that the checks on the line can tell the ask from
    // the gist.
    mail.gist = QStringLiteral("Pilot date");
    addLoop(model, mail);
    CardsPageView view(model, ProductHome::inbox);
    ASSERT_FALSE(view.isPointer());
    EXPECT_EQ(view.order(), QStringList{QStringLiteral("gmail:1")});
    // The row's second line is the card's own line, the ask, not its gist.
    ASSERT_TRUE(inboxPageInputs(model));
    EXPECT_EQ(inboxPageInputs(model)->line(mail), askLine(mail));
    EXPECT_NE(inboxPageInputs(model)->line(mail), QStringLiteral("Pilot date"));
    EXPECT_EQ(view.primaryTitle(), QStringLiteral("Open Gmail"));

    QStringList opened;
    // Replaces the way links are opened, so the address is collected and no browser starts.
    view.openLink = [&](const QString& address) { opened.append(address); };
    view.runPrimary();
    EXPECT_EQ(opened, QStringList{gmailWebAddress()});
    EXPECT_TRUE(gmailWebAddress().startsWith(u"https://"));

    // A row's right-click menu is the item's, and its Open is the row's;
    // an id not on the page has none.
    EXPECT_EQ(view.itemMenu(QStringLiteral("gmail:nope")), nullptr);
    // The cast gives null both for no menu and for an object of another type, so the ASSERT below
    // covers the two.
    auto* menu = qobject_cast<ItemContextMenu*>(view.itemMenu(QStringLiteral("gmail:1")));
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->entries().isEmpty());
    EXPECT_EQ(menu->entries().front().toMap()[QStringLiteral("title")], QStringLiteral("Open"));
    // Puts the page back on Email first, or finding Today afterwards wouldn't prove that the
    // menu's Open went there.
    listState(model).setProductHome(ProductHome::inbox);
    menu->choose(ItemMenuActions::open);
    EXPECT_EQ(view.picked(), QStringLiteral("gmail:1"));
    EXPECT_EQ(listState(model).productHome(), ProductHome::today);
    // Clears what the menu picked, so that open() has to pick the row itself.
    view.setPicked(QString());

    // Opening goes to Today with the item shown; an id not on the page does nothing.
    listState(model).setProductHome(ProductHome::inbox);
    // An unknown id must leave the home as it was, which is why it is tried before the real one
    // moves the page to Today.
    view.open(QStringLiteral("gmail:nope"));
    EXPECT_EQ(listState(model).productHome(), ProductHome::inbox);
    view.open(QStringLiteral("gmail:1"));
    EXPECT_EQ(view.picked(), QStringLiteral("gmail:1"));
    EXPECT_EQ(listState(model).productHome(), ProductHome::today);
    EXPECT_EQ(listState(model).shownLoopID(), std::optional<QString>(QStringLiteral("gmail:1")));
}

TEST_F(CardsHome, AnItemOnItsWayShowsNeitherReasonNorStance) {
    Loop mail = test::loop(QStringLiteral("gmail:1"));
    mail.timesAsked = 2;
    mail.draft = QStringLiteral("Yes, Thursday works.");
    Stance stance;
    stance.text = QStringLiteral("You agree to Thursday");
    stance.draft = *mail.draft;
    stance.commits = true;
    mail.stance = stance;
    // 7200 seconds before now, which the row shows as "2h".
    mail.receivedAt = now - 7200;
    const PageRowData open = pageItemRow(model, mail, now);
    EXPECT_FALSE(open.reason.isEmpty());
    EXPECT_EQ(open.stance, stance.text);
    EXPECT_TRUE(open.stanceCommits) << "a stance that commits the user is drawn strong";
    EXPECT_EQ(open.age, QStringLiteral("2h"));
    // Only the status changes between the two rows, so whatever disappears does so because the
    // item is being sent.
    mail.status = LoopStatus::sending;
    const PageRowData sending = pageItemRow(model, mail, now);
    EXPECT_TRUE(sending.reason.isEmpty());
    EXPECT_TRUE(sending.stance.isEmpty());
    EXPECT_EQ(sending.name, open.name);
}

TEST_F(CardsHome, RecentShowsTheEightNewestEntriesOfTheLastWeek) {
    addLoop(model, test::loop(QStringLiteral("gmail:1")));
    std::vector<Activity> log;
    // Nine entries, from one to nine hours old and all within the week, so the last one, "8", is
    // dropped by the limit of eight and not by its age.
    for (int i = 0; i < 9; ++i) {
        Activity a;
        a.id = QString::number(i);
        a.source = LoopSource::gmail;
        a.at = now - 3600.0 * (i + 1);
        log.push_back(a);
    }
    Activity old;
    old.id = QStringLiteral("old");
    old.source = LoopSource::gmail;
    // Eight days old, one more than the page looks back.
    old.at = now - 8 * 86400.0;
    Activity slack;
    slack.id = QStringLiteral("slack");
    slack.source = LoopSource::slack;
    // The newest entry of all, so it would come first in the list if other sources weren't left
    // out.
    slack.at = now;
    // The two unwanted entries go in front. If the eight were taken before the others were sorted
    // out, they would use up two places and "6" and "7" would be missing.
    log.insert(log.begin(), {old, slack});
    listState(model).setActivity(log);
    const std::optional<CardsPageInputs> in = inboxPageInputs(model);
    ASSERT_TRUE(in);
    QStringList ids;
    for (const Activity& a : in->recent)
        ids.append(a.id);
    EXPECT_EQ(ids, (QStringList{"0", "1", "2", "3", "4", "5", "6", "7"}));
}

TEST_F(CardsHome, TheAgentsHomeIsAListOnceSetUpOrACardIsOpen) {
    // With no agent heard from, none at work and no card open there are no inputs at all, as
    // opposed to inputs for an empty list.
    EXPECT_FALSE(agentsPageInputs(model));
    // Having heard from one agent is enough to count as set up, even with nothing at work.
    coreState(model).mutatePrefs([](Preferences& p) { p.agentsHeardFrom = {QStringLiteral("claudeCode")}; });
    std::optional<CardsPageInputs> in = agentsPageInputs(model);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->empty, QStringLiteral("No agents at work right now. When one needs you, it shows here and on Today."));

    // An agent at work: its row, and no empty text.
    AgentWork work;
    work.source = LoopSource::cursor;
    work.project = QStringLiteral("web");
    // 720 seconds before now, which the row shows as "12 min".
    work.since = now - 720;
    work.heardAt = now - 5;
    coreState(model).setAgentsWorking({{QStringLiteral("s1"), work}});
    in = agentsPageInputs(model);
    ASSERT_TRUE(in);
    EXPECT_FALSE(in->empty);
    ASSERT_EQ(in->working.size(), 1u);
    EXPECT_EQ(in->working[0].name, QStringLiteral("Cursor"));
    EXPECT_EQ(in->working[0].place, QStringLiteral("in web"));
    EXPECT_EQ(in->working[0].length, QStringLiteral("12 min"));

    // Not set up, but a card is open: the list.
    coreState(model).mutatePrefs([](Preferences& p) { p.agentsHeardFrom = {}; });
    // The work is cleared as well as the set-up, so that only the card added below can bring the
    // list back.
    coreState(model).setAgentsWorking({});
    EXPECT_FALSE(agentsPageInputs(model));
    Loop card = test::loop(QStringLiteral("claude:1"), Loop::Kind::approval, LoopSource::claudeCode);
    addLoop(model, card);
    in = agentsPageInputs(model);
    ASSERT_TRUE(in);
    ASSERT_EQ(in->loops.size(), 1u);
    EXPECT_FALSE(in->empty);
}

// The page frame shows each built home with no QML warning, and its keys
// act: on Email, Down picks the row and Return opens it on Today; on
// Agents and Heads-up, Escape goes back to Today.
TEST_F(CardsHome, TheFrameShowsTheBuiltHomesAndTheirKeysAct) {
    // The Email row of the table needs an item to pick. The settings below give Agents a
    // heard-from agent and turn on showWhereYouAre.
    addLoop(model, test::loop(QStringLiteral("gmail:1")));
    coreState(model).mutatePrefs([](Preferences& p) {
        p.agentsHeardFrom = {QStringLiteral("codex")};
        p.showWhereYouAre = true;
    });
    const struct {
        ProductHome home;
        // Each key with the text its event carries: Return sends a carriage return, as a real key
        // press does, while Down and Escape send none.
        std::vector<std::pair<int, const char*>> keys;
        std::optional<QString> shown;
    } rows[] = {
        {ProductHome::inbox, {{Qt::Key_Down, ""}, {Qt::Key_Return, "\r"}}, QStringLiteral("gmail:1")},
        {ProductHome::agents, {{Qt::Key_Escape, ""}}, std::nullopt},
        {ProductHome::here, {{Qt::Key_Escape, ""}}, std::nullopt},
    };
    for (const auto& row : rows) {
        // The model is shared by all three rows, so the item opened by the first would otherwise
        // still be shown when the Escape rows expect none.
        listState(model).setShownLoopID(std::nullopt);
        listState(model).setProductHome(row.home);
        // Declared before the window, so it is destroyed after it: the QML holds a bare pointer to
        // it.
        ProductHomesView homes(model, nullptr);
        test::QmlWindow shown(R"(import QtQuick
import Brenvix
Window {
    id: w
    required property ProductHomesView homes
    width: 700; height: 640; visible: true
    ProductPage { anchors.fill: parent; homes: w.homes }
})",
                               {{QStringLiteral("homes"), QVariant::fromValue(&homes)}});
        ASSERT_TRUE(shown.window) << shown.error;
        QQuickWindow* window = shown.window;
        // Runs the event loop for a moment, so the page is up before the first key arrives.
        QTest::qWait(50);
        for (const auto& [key, text] : row.keys)
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key(key), QString::fromLatin1(text), Qt::NoModifier);
        // Every row starts on another home, so finding Today shows that the keys reached the page.
        // Return gets there by opening the item, Escape by going back with nothing shown.
        EXPECT_EQ(listState(model).productHome(), ProductHome::today) << int(row.home);
        EXPECT_EQ(listState(model).shownLoopID(), row.shown) << int(row.home);
        EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join(u'\n').toStdString();
    }
}

} // namespace
} // namespace brx::windows::cards_page_test

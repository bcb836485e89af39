// The glass glance: the actions it offers on the whole list, the sea's
// height, the wait and meeting lines, its detail line on a quiet day and
// the agents part of it, and its two buttons.
#include "panel/GlassGlance.h"

#include "day/GamePlan.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "model/records/PromiseLens.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace glass_glance_test {
using namespace brx;
using Kind = list::GlanceListAction::Kind;

// Each test gets a fresh model whose clock stands at 10:00 on a fixed Wednesday, with the glass
// sea switched on. The tests set cards, meetings and day state directly, then compare what the
// glance functions make of them.
class GlassGlance : public ::testing::Test {
  protected:
    void SetUp() override {
        at(10, 0);
        coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = true; });
    }
    // Moves the model's clock only. The day itself is fixed, so today() stays the same whatever
    // hour is set.
    void at(int hour, int minute) { test::setNow(model, test::local(test::kWednesday, hour, minute)); }
    // Noon stands for the day, well clear of both midnights.
    qint64 today() const { return Calendar::current().dayNumber(test::local(test::kWednesday, 12, 0)); }
    // Records the plan as begun today, which is what keeps it from being due; the action table
    // below uses yesterday's number for the opposite.
    void planStarted() { dayState(model).setPlanStartedDay(today()); }
    void dayEnded() {
        dayState(model).setShutdownOverrideDay(today());
        dayState(model).setShutdownOverride(true);
    }
    // Cards arrive at 8:00, two hours before the fixture's clock, so they are already there at the
    // moment under test. It is static so that lambdas can call it without capturing the fixture.
    static Loop card(const QString& id, Loop::Kind kind = Loop::Kind::reply,
                     Loop::Source source = Loop::Source::gmail) {
        Loop loop = test::loop(id, kind, source);
        loop.receivedAt = test::local(test::kWednesday, 8, 0);
        return loop;
    }
    // Keeps the order in which the actions are offered, so comparing with a list checks order as
    // well as content.
    std::vector<Kind> offered() {
        std::vector<Kind> kinds;
        for (const list::GlanceListAction& action : list::glanceListActions(model))
            kinds.push_back(action.kind);
        return kinds;
    }

    // The order of these three matters: the model is built from the world's environment and the
    // reference is bound to the model. Destruction runs the other way, so the world outlives the
    // model.
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
};

// Each row changes one circumstance against its neighbours. A single card gets nothing during the
// day but can be left for tomorrow after it, and two cards can be gone through unless the plan is
// due. Two follow-ups can also be given up on together, which is no longer offered once the day
// has ended.
TEST_F(GlassGlance, ActionsOfferedByListAndHour) {
    struct Case {
        const char* name;
        std::vector<Loop> cards;
        bool planDue;
        bool ended;
        std::vector<Kind> offered;
    };
    // An agent's turn is not something to leave for tomorrow: alone after the day it yields no
    // action, where an ordinary card in the same state yields one.
    const Loop agentTurn = card(QStringLiteral("a1"), Loop::Kind::waiting, Loop::Source::claudeCode);
    const std::vector<Case> cases{
        {"one card during the day", {card("r1")}, false, false, {}},
        {"two cards", {card("r1"), card("r2")}, false, false, {Kind::goThrough, Kind::dismissAll}},
        {"two cards with the plan due", {card("r1"), card("r2")}, true, false, {Kind::dismissAll}},
        {"one card after the day", {card("r1")}, false, true, {Kind::leaveForTomorrow}},
        {"only an agent's turn after the day", {agentTurn}, false, true, {}},
        {"two follow-ups", {card("f1", Loop::Kind::followUp), card("f2", Loop::Kind::followUp)}, false, false,
         {Kind::dismissAll, Kind::stopWaitingOnAll}},
        {"follow-ups once the day is done and clear",
         {card("f1", Loop::Kind::followUp), card("f2", Loop::Kind::followUp)}, false, true, {Kind::dismissAll}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coreState(model).setLoops(c.cards);
        // Yesterday's number means that today's plan has not been started, so it is due.
        dayState(model).setPlanStartedDay(c.planDue ? today() - 1 : today());
        // The override is dated today in each row, so its value decides both ways whether the day
        // has ended. The clock stays at 10:00, and since every row sets all of this state, nothing
        // carries over from the row before.
        dayState(model).setShutdownOverrideDay(today());
        dayState(model).setShutdownOverride(c.ended);
        EXPECT_EQ(offered(), c.offered);
    }
}

TEST_F(GlassGlance, CountedActionsCarryTheirNumberAndWords) {
    planStarted();
    coreState(model).setLoops({card("f1", Loop::Kind::followUp), card("f2", Loop::Kind::followUp),
                               card("f3", Loop::Kind::followUp)});
    const std::vector<list::GlanceListAction> actions = list::glanceListActions(model);
    // The entries are read by index below, so a wrong count has to stop the test here.
    ASSERT_EQ(actions.size(), 2U);
    EXPECT_EQ(list::glanceActionTitle(actions[0]), "Not for me: all 3");
    EXPECT_EQ(list::glanceActionTitle(actions[1]), "Stop waiting on all 3");
    EXPECT_EQ(list::glanceActionHelp(actions[1]), "Close every follow-up you're waiting on, with Undo");

    // The menu of the glance shows the same, and a chosen entry runs its
    // operation on the cards as they are.
    GlassGlanceToolsModel tools(model, {});
    ASSERT_TRUE(tools.menuShown());
    EXPECT_EQ(tools.actionMaps()[1].toMap()[QStringLiteral("title")].toString(), "Stop waiting on all 3");
    // The index refers to the same order as actionMaps, so 1 is the entry whose title was just
    // checked. Afterwards none of the three follow-ups may still be open.
    tools.choose(1);
    for (const Loop& loop : coreState(model).loops())
        EXPECT_NE(loop.status, LoopStatus::open) << loop.id.toStdString();
    tools.choose(7); // out of range: nothing
}

// The function with plain numbers is checked first, then the one that counts from the model. With
// nothing open the height is 0 however much was closed, and a true first argument gives 0 even
// with three open.
TEST_F(GlassGlance, SeaHeightFollowsOpenAndClosedToday) {
    EXPECT_DOUBLE_EQ(list::glassVesk(false, 3, 1), 0.725);
    EXPECT_DOUBLE_EQ(list::glassVesk(false, 1, 0), 0.9);
    EXPECT_DOUBLE_EQ(list::glassVesk(false, 0, 4), 0);
    EXPECT_DOUBLE_EQ(list::glassVesk(true, 3, 1), 0);

    // Closed at 9:00 on the same Wednesday, so it counts towards today. With three open cards
    // beside it, the model must give the 0.725 that the plain call gave for 3 and 1; left alone,
    // it gives 0.
    Loop closed = card("c1");
    closed.status = Loop::Status::done;
    closed.closedAt = test::local(test::kWednesday, 9, 0);
    closed.resolution = QStringLiteral("Sent");
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; }); // samples only in demo mode
    coreState(model).setLoops({card("r1"), card("r2"), card("r3"), closed});
    EXPECT_DOUBLE_EQ(list::glassVesk(model), 0.725);
    coreState(model).setLoops({closed});
    EXPECT_DOUBLE_EQ(list::glassVesk(model), 0);
}

// The card's kind chooses the opening words, and the person is called by first name. The title's
// capital is lowered inside the sentence, so "Send the deck" becomes "send the deck", but an
// acronym such as "PDF" keeps its capitals.
TEST_F(GlassGlance, WaitAndMeetingLines) {
    Loop deck = card("f1", Loop::Kind::followUp);
    deck.title = QStringLiteral("Send the deck");
    deck.counterpart = QStringLiteral("Dadi Rovo");
    EXPECT_EQ(list::glassWaitLine(deck), "waiting on Dadi: send the deck");
    const Timestamp now = test::local(test::kWednesday, 10, 0);
    // A start 300 seconds ahead reads "In 5 min" and is followed by the wait line. A start 120
    // seconds ago reads "On now", and without a card nothing is added after it.
    EXPECT_EQ(list::glassMeetingLine(now + 5 * 60, now, deck), "In 5 min · waiting on Dadi: send the deck");
    EXPECT_EQ(list::glassMeetingLine(now - 120, now, std::nullopt), "On now");

    deck.kind = Loop::Kind::reminder;
    EXPECT_EQ(list::glassWaitLine(deck), "bring up with Dadi: send the deck");
    deck.kind = Loop::Kind::promise;
    deck.title = QStringLiteral("PDF of the offer");
    EXPECT_EQ(list::glassWaitLine(deck), "you owe Dadi: PDF of the offer");
}

// With nothing needing the user during the day, the glance's second line
// says what comes next: the next meeting and whom the user waits on.
TEST_F(GlassGlance, QuietDetailTellsTheNextMeetingAndWhoIsAwaited) {
    // The expected text holds an English 12-hour time with a narrow no-break space before PM, so
    // the machine's own locale must not decide the format.
    test::ScopedLocale english;
    const auto waitingOn = [](const char* id, const char* name, const char* address = "") {
        Loop loop = card(QString::fromLatin1(id), Loop::Kind::followUp);
        loop.counterpart = QString::fromUtf8(name);
        loop.counterpartEmail = QString::fromLatin1(address);
        return loop;
    };
    // Against the fixture's 10:00, the first is still ahead, while the second began at 9:45 and
    // runs until 10:15. Only the first can be called next.
    Meeting review = test::halfHourMeeting(QStringLiteral("Design review"), test::local(test::kWednesday, 15, 30));
    Meeting begun = test::halfHourMeeting(QStringLiteral("Stand-up"), test::local(test::kWednesday, 9, 45));
    struct Case {
        const char* name;
        std::vector<Meeting> meetings;
        std::vector<Loop> cards;
        QString detail;
    };
    // Two people are named, three are only counted, and the one known by address alone still
    // counts. The absence of meetings is mentioned only when nobody is awaited either: the last
    // row has no meetings and does not say so.
    const std::vector<Case> cases{
        {"a meeting later and two people waited on",
         {begun, review},
         {waitingOn("f1", "Ann Lee"), waitingOn("f2", "Bo Lind")},
         QStringLiteral("Next: Design review · today 3:30\u202fPM · waiting on Ann and Bo")},
        {"a meeting that has begun is not next", {begun}, {}, QStringLiteral("No meetings ahead")},
        {"three people, one by address alone",
         {},
         {waitingOn("f1", "Ann Lee"), waitingOn("f2", "Bo Lind"), waitingOn("f3", "", "cyra@acme.com")},
         QStringLiteral("Waiting on 3 people")},
    };
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    planStarted();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coreState(model).setMeetings(c.meetings);
        coreState(model).setLoops(c.cards);
        EXPECT_EQ(list::glanceLines(model).second, c.detail);
    }
}

// Agents that are asking are taken off the agents part. Of 3 agents, 1 asking leaves "2 more
// agents waiting", 2 asking leave "1 more agent waiting" in the singular, and 3 asking drop the
// part together with its separator.
TEST_F(GlassGlance, AgentsPartCountsOnlyTheAgentsNotAsking) {
    GamePlan::Section agents;
    agents.tone = GamePlan::Tone::agents;
    agents.loops = {card("a1"), card("a2"), card("a3")};
    const std::vector<GamePlan::GlancePart> parts{{GamePlan::Tone::due, QStringLiteral("2 replies")},
                                                   {GamePlan::Tone::agents, QStringLiteral("3 agents")}};
    // This is the two parts above joined by the separator. It comes back unchanged when no agent
    // asks, and also when the day's brenvix flag is set, even with 2 asking.
    const QString glance = QStringLiteral("2 replies · 3 agents");
    struct Case {
        int asking;
        bool brenvix;
        const char* detail;
    };
    const Case cases[] = {
        {0, false, "2 replies · 3 agents"},
        {1, false, "2 replies · 2 more agents waiting"},
        {2, false, "2 replies · 1 more agent waiting"},
        {3, false, "2 replies"},
        {2, true, "2 replies · 3 agents"},
    };
    for (const Case& c : cases) {
        PromiseLens::Day day;
        day.agentsAsking = c.asking;
        day.brenvix = c.brenvix;
        EXPECT_EQ(list::glanceDetailWithAgents({agents}, glance, parts, day), c.detail) << c.asking;
    }
}

// Two pages start open, so search has something to close; history must then close the palette that
// search opened. At each step only the page just asked for is left open.
TEST_F(GlassGlance, ButtonsCloseEveryPageBeforeOpeningTheirOwn) {
    int brought = 0;
    // The counter is captured by reference and declared first, so it outlives the tools that hold
    // the callback.
    GlassGlanceToolsModel tools(model, [&] { ++brought; });
    listState(model).setHistoryOpen(true);
    listState(model).setShortcutsOpen(true);
    tools.search();
    EXPECT_TRUE(listState(model).paletteOpen());
    EXPECT_FALSE(listState(model).historyOpen());
    EXPECT_FALSE(listState(model).shortcutsOpen());
    tools.history();
    EXPECT_TRUE(listState(model).historyOpen());
    EXPECT_FALSE(listState(model).paletteOpen());
    // The callback ran once for each button, not once for each page closed.
    EXPECT_EQ(brought, 2);
}

} // namespace glass_glance_test

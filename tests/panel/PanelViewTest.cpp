// The list panel's root without a window: the list's inputs (the one-list
// source test, the waiting list, the plan and workstreams), the newer
// looks of the tray's panel, the header's words, the frame, the column's
// members, and what the panel's model writes back to the app model.
#include "panel/PanelView.h"
#include "panel/WindowButton.h"

#include "panel/GlanceDay.h"
#include "panel/PanelFooter.h"
#include "panel/PanelListSections.h"
#include "model/ListSourceIncludes.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/CardWork.h"
#include "model/records/Deck.h"
#include "model/records/PromiseLens.h"
#include "platform/SpokenAnnouncement.h"
#include "platform/UserDefaults.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "ui/RowMenus.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace brx {
namespace {

using list::ColumnMember;
using S = Loop::Source;

// Gives each test one app model at Wednesday 10:00 and two view states: `window`, marked as in a
// window, and `tray`, left at its defaults. The fixture is built anew for each test, but inside a
// test preferences and list state carry over, so tests that loop over cases put back what a case
// changed.
class PanelRoot : public ::testing::Test {
  protected:
    void SetUp() override {
        // The greeting, the wind-down and the lateness checks all count from this time, so the
        // tests do not depend on the real clock.
        test::setNow(model, test::local(test::kWednesday, 10, 0));
        window.inWindow = true;
        // The standard look unless a test says otherwise.
        prefs([](Preferences& p) { p.glassSea = false; });
    }
    void prefs(const std::function<void(Preferences&)>& change) { coreState(model).mutatePrefs(change); }
    void add(const QString& id, S source = S::gmail) {
        addLoop(model, test::loop(id, Loop::Kind::reply, source));
    }
    // The wind-down set for today: on (true) or held off (false).
    void windDown(bool on) {
        // The override is stored together with the day it is for. The header test drops it between
        // cases by clearing the day alone.
        dayState(model).setShutdownOverrideDay(Calendar::current().dayNumber(coreState(model).exactNow));
        dayState(model).setShutdownOverride(on);
    }

    // The order of these members matters: the model is built from the world's environment, so the
    // world must come first and is destroyed last. `model` refers into `modelOwned` and is valid
    // only as long as that is.
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    PanelViewState tray;
    PanelViewState window;
};

TEST(PanelListSource, EachSourceKeepsItsOwnLoops) {
    struct Case {
        S source;
        const char* id;
        ListSource chosen;
        bool kept;
    };
    // The id matters as well as the source. A mail id with `notes-` after its prefix moves from
    // email to meetings, while the same mark on a Slack id puts the loop under both Slack and
    // meetings. The match minds case, so `gmail:Notes-1` stays with email. An added loop belongs
    // to neither email nor meetings.
    const Case cases[] = {
        {S::gmail, "gmail:1", ListSource::email, true},
        {S::gmail, "gmail:notes-1", ListSource::email, false},
        {S::gmail, "gmail:notes-1", ListSource::meetings, true},
        {S::granola, "granola:1", ListSource::meetings, true},
        {S::calendar, "calendar:1", ListSource::meetings, true},
        {S::gmail, "gmail:1", ListSource::meetings, false},
        {S::claudeCode, "cc:1", ListSource::agents, true},
        {S::codex, "codex:1", ListSource::agents, true},
        {S::cursor, "cursor:1", ListSource::agents, true},
        {S::slack, "slack:1", ListSource::agents, false},
        {S::slack, "slack:1", ListSource::slack, true},
        {S::linear, "linear:1", ListSource::linear, true},
        {S::github, "github:1", ListSource::github, true},
        {S::github, "github:1", ListSource::linear, false},
        {S::slack, "slack:notes-2", ListSource::slack, true},
        {S::slack, "slack:notes-2", ListSource::meetings, true},
        {S::added, "added:1", ListSource::email, false},
        {S::added, "added:1", ListSource::meetings, false},
        {S::gmail, "gmail:Notes-1", ListSource::email, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(listSourceIncludes(c.chosen, test::loop(QString::fromLatin1(c.id), Loop::Kind::reply, c.source)),
                  c.kept);
    }
}

// Filtering by source hangs on the state's `oneListChrome` as well as on the model. The last step
// leaves the preference and the chosen source as they are and clears only that flag, and all three
// loops come back.
TEST_F(PanelRoot, TheOneListWindowKeepsOnlyGroupsWithLoopsOfTheChosenSource) {
    prefs([](Preferences& p) {
        p.glassSea = true;
        p.oneList = true;
    });
    listState(model).setListSource(ListSource::meetings);
    window.oneListChrome = true;
    add(QStringLiteral("gmail:1"));
    add(QStringLiteral("gmail:2"));
    // Mail alone: the group goes.
    list::PanelListInputs in = list::computeListInputs(model, window);
    // Grouping stays on even when the filter leaves no group, so `groupsOn` does not promise that
    // there is one to draw.
    EXPECT_TRUE(in.groupsOn);
    EXPECT_TRUE(in.groups.empty());

    // One meeting's notes: the group stays with that loop alone.
    add(QStringLiteral("gmail:notes-7"));
    in = list::computeListInputs(model, window);
    // An ASSERT, because the next line reads `groups[0]` and must not run on an empty vector.
    ASSERT_EQ(in.groups.size(), 1u);
    EXPECT_EQ(test::ids(in.groups[0].loops), std::vector<QString>{QStringLiteral("gmail:notes-7")});

    // Outside the one-list chrome every group is handed on whole.
    window.oneListChrome = false;
    in = list::computeListInputs(model, window);
    ASSERT_EQ(in.groups.size(), 1u);
    EXPECT_EQ(in.groups[0].loops.size(), 3u);
}

TEST_F(PanelRoot, WaitingComesFromTheOwedGroupInTheGlassLookAndFromFollowUpsOtherwise) {
    addLoop(model, test::loop(QStringLiteral("slack:f"), Loop::Kind::followUp, S::slack));
    ASSERT_FALSE(list::computeListInputs(model, window).followUps.empty());
    // Not glass: the follow-ups are what the user waits on.
    list::PanelListInputs in = list::computeListInputs(model, window);
    EXPECT_FALSE(in.groupsOn);
    EXPECT_EQ(test::ids(in.waiting), std::vector<QString>{QStringLiteral("slack:f")});
    // Glass: the follow-up is owed to the user, and its group is what is
    // waited on.
    prefs([](Preferences& p) { p.glassSea = true; });
    in = list::computeListInputs(model, window);
    EXPECT_TRUE(in.groupsOn);
    ASSERT_EQ(in.groups.size(), 1u);
    // The same loop is waited on in both looks, so the ids alone would not tell the sources apart.
    // The group's direction shows that it is now the owed group.
    EXPECT_EQ(in.groups[0].direction, PromiseLens::Direction::owedToYou);
    EXPECT_EQ(test::ids(in.waiting), std::vector<QString>{QStringLiteral("slack:f")});
    // Glass with no group owed to the user: nothing is waited on.
    coreState(model).setLoops({test::loop(QStringLiteral("gmail:r"))});
    in = list::computeListInputs(model, window);
    // setLoops put a single reply in place of the follow-up. A group is still there, but it is one
    // the user owes, so it adds nothing to `waiting`.
    ASSERT_EQ(in.groups.size(), 1u);
    EXPECT_EQ(in.groups[0].direction, PromiseLens::Direction::youOwe);
    EXPECT_TRUE(in.waiting.empty());
    // The tray's panel in the glass look draws no groups.
    EXPECT_FALSE(list::computeListInputs(model, tray).groupsOn);
}

// With both preferences on, workstreams and the plan take turns: the empty model shows the plan,
// and one loop is enough to switch to workstreams and leave `plan` without a value.
TEST_F(PanelRoot, WorkstreamsNeedSomethingToShowElseThePlanShows) {
    prefs([](Preferences& p) {
        p.workstreams = true;
        p.gamePlan = true;
    });
    // The plan needs the day beside the list. The last step clears this flag and the plan goes,
    // although `gamePlan` is still on.
    window.dayBeside = true;
    list::PanelListInputs in = list::computeListInputs(model, window);
    EXPECT_FALSE(in.workstreamsHere);
    EXPECT_TRUE(in.plan.has_value());
    // A plan can be there with no list under it: `plan` has a value while `planHasList` and
    // `anythingToShow` are both false, since no loop was added yet.
    EXPECT_FALSE(in.planHasList);
    EXPECT_FALSE(in.anythingToShow);

    add(QStringLiteral("gmail:1"));
    in = list::computeListInputs(model, window);
    EXPECT_TRUE(in.workstreamsHere);
    EXPECT_FALSE(in.plan.has_value());
    EXPECT_TRUE(in.anythingToShow);

    // Without workstreams the plan comes back, with the list under it.
    prefs([](Preferences& p) { p.workstreams = false; });
    in = list::computeListInputs(model, window);
    EXPECT_TRUE(in.plan && in.planHasList && in.anythingToShow);
    // Not beside the day: no plan at all.
    window.dayBeside = false;
    EXPECT_FALSE(list::computeListInputs(model, window).plan.has_value());
}

TEST_F(PanelRoot, TheListPaneGoesWhenAPageCoversTheList) {
    prefs([](Preferences& p) { p.glassSea = true; });
    // These flags belong to the view state and are separate from the preference set above. The
    // final step clears only the state's `glassSea`, and the pane goes while the preference stays
    // on.
    window.twoPanes = window.glassSea = true;
    EXPECT_TRUE(list::computeListInputs(model, window).listPaneOn);
    const std::function<void(bool)> pages[] = {
        [&](bool on) { listState(model).setHistoryOpen(on); },
        [&](bool on) { listState(model).setPaletteOpen(on); },
        [&](bool on) { listState(model).setShortcutsOpen(on); },
        [&](bool on) { listState(model).setPeopleOpen(on); },
    };
    // Each page is closed again before the next opens, so each check sees a single page over the
    // list and a page that failed to count could not hide behind another.
    for (const auto& page : pages) {
        page(true);
        EXPECT_FALSE(list::computeListInputs(model, window).listPaneOn);
        page(false);
    }
    window.glassSea = false;
    EXPECT_FALSE(list::computeListInputs(model, window).listPaneOn);
}

TEST_F(PanelRoot, TheTraysPanelInTheNewerLooksHasNoWindowButton) {
    struct Case {
        const char* name;
        bool simpleWindow, classicLook, glassSea;
        bool menuGlass;
    };
    // The simple window brings the newer look only without the classic one: true with false gives
    // glass, true with true does not. The glass preference brings it without the simple window.
    const Case cases[] = {
        {"classic", false, true, false, false},
        {"standard", false, false, false, false},
        {"simple window", true, false, false, true},
        {"simple window, classic", true, true, false, false},
        {"glass", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs([&](Preferences& p) {
            p.simpleWindow = c.simpleWindow;
            p.classicLook = c.classicLook;
            p.glassSea = c.glassSea;
        });
        EXPECT_EQ(list::menuGlass(model, tray), c.menuGlass);
        // The same preferences never give this look to the window's state, whichever case is set.
        EXPECT_FALSE(list::menuGlass(model, window));
        // The sea is drawn only when the host draws it around the panel.
        EXPECT_FALSE(list::menuGlassSea(model, tray));
        tray.glassSea = true;
        EXPECT_EQ(list::menuGlassSea(model, tray), c.menuGlass);
        // `tray` is shared by the cases. Left on, the flag would break the earlier check that the
        // sea is off in a later case with `menuGlass` true, such as the last one.
        tray.glassSea = false;
    }

    // Where the button shows, it stands on the header's sky and takes its tint.
    prefs([](Preferences& p) {
        p.simpleWindow = p.glassSea = false;
        p.classicLook = true;
    });
    // The second argument says whether the panel stands in a window; false makes this the tray's
    // panel. The ASSERT below comes before the button's model is dereferenced.
    PanelViewModel inTray(model, false);
    ASSERT_TRUE(inTray.windowButton());
    EXPECT_TRUE(inTray.windowButtonModel()->overSky());
}

TEST_F(PanelRoot, TheHeaderGreetsOrSaysTheDayIsOver) {
    struct Case {
        const char* name;
        std::function<void()> set;
        QString title;
    };
    // The override wins over the clock. At 17:00 the header says wind-down by itself, but with the
    // override held off the same hour gives an evening greeting; at 10:00 the override alone is
    // enough for wind-down.
    const Case cases[] = {
        {"morning", [] {}, QStringLiteral("Good morning")},
        {"wind-down set", [&] { windDown(true); }, QStringLiteral("Wind-down")},
        {"past the wind-down time", [&] { test::setNow(model, test::local(test::kWednesday, 17, 0)); },
         QStringLiteral("Wind-down")},
        {"wind-down held off", [&] {
             test::setNow(model, test::local(test::kWednesday, 17, 0));
             windDown(false);
         }, QStringLiteral("Good evening")},
        {"all clear at the day's end", [&] {
             // Demo mode is what sets this case apart from the second one: the wind-down is set in
             // both, and no loops are added in either.
             prefs([](Preferences& p) { p.demoMode = true; });
             windDown(true);
         }, QStringLiteral("Brenvix")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one model, so the clock, the override's day and demo mode go back to
        // their starting values before `set` runs. A new case that changes anything else needs its
        // own reset here.
        test::setNow(model, test::local(test::kWednesday, 10, 0));
        dayState(model).setShutdownOverrideDay(std::nullopt);
        prefs([](Preferences& p) { p.demoMode = false; });
        c.set();
        const list::PanelListInputs in = list::computeListInputs(model, tray);
        const list::HeaderWords words = list::headerWords(model, tray, in);
        EXPECT_EQ(words.title, c.title);
        EXPECT_FALSE(words.subtitle.isEmpty());
    }
}

TEST_F(PanelRoot, TheDaysCountsAskWhoWaitsWhatIsOwedAndWhatIsLate) {
    prefs([](Preferences& p) { p.demoMode = false; });
    // A day back in seconds, which makes a due or asked-by date late at the fixture's time.
    const Timestamp yesterday = coreState(model).exactNow - 86400;
    const auto agentWait = [](const char* id, S source, const char* tool, const char* detail) {
        Loop l = test::loop(QString::fromLatin1(id), Loop::Kind::waiting, source);
        AgentRef agent;
        agent.tool = QString::fromLatin1(tool);
        // Read as UTF-8 because one detail holds curly quotes; the ids and tool names are plain
        // ASCII.
        agent.detail = QString::fromUtf8(detail);
        l.agent = agent;
        return l;
    };
    // Of the five agent cards three are expected to ask, which fits the approval and the two
    // details whose question mark ends a question, before a bracketed choice or a closing quote.
    // The terminal card and the one where a letter follows the mark are the near misses.
    std::vector<Loop> cards{
        test::loop(QStringLiteral("approve"), Loop::Kind::approval, S::claudeCode),
        agentWait("asks", S::codex, "Bash", "Run the migration? (y/n)"),
        agentWait("asks-quoted", S::cursor, "Edit", "Keep \u201cdraft?\u201d"),
        agentWait("at-the-terminal", S::codex, "terminal", "Continue? "),
        agentWait("no-question", S::cursor, "Edit", "what?now"),
        test::loop(QStringLiteral("promise"), Loop::Kind::promise),
        test::loop(QStringLiteral("reply-late"), Loop::Kind::reply),
        test::loop(QStringLiteral("reply"), Loop::Kind::reply),
        test::loop(QStringLiteral("closed"), Loop::Kind::reply),
    };
    // Cards are reached by position: 5 is the promise, 6 the late reply, 8 the closed reply.
    // Adding or moving a card above these means changing the indexes too.
    cards[5].promise = PromiseRef{};
    cards[5].promise->dueDate = yesterday;
    cards[6].askedBy = yesterday;
    cards[8].askedBy = yesterday;
    cards[8].status = Loop::Status::done;

    const PromiseLens::Day day = list::glanceDay(model, cards);
    EXPECT_EQ(day.agentsAsking, 3);
    EXPECT_EQ(day.firstAgent, QStringLiteral("Claude Code"));
    // Owed are the promise and the two open replies. Late are the promise and the reply asked for
    // yesterday; the closed reply has the same date but is done, so it counts in neither.
    EXPECT_EQ(day.owed, 3);
    EXPECT_EQ(day.late, 2);
    EXPECT_FALSE(day.connected);
    // Nothing connected, but the agents ask: they come first.
    EXPECT_EQ(PromiseLens::dayHeadline(day), QStringLiteral("Three agents need you."));
}

TEST_F(PanelRoot, TwoPanesOfTheGlassLookHeadTheListWithTheDaysHeadline) {
    prefs([](Preferences& p) {
        p.glassSea = true;
        p.demoMode = false;
    });
    window.twoPanes = true;
    // The inputs are a snapshot, so they are worked out again on each call; kept from the first
    // call, they would miss the loop added later.
    const auto headline = [&] {
        const list::PanelListInputs in = list::computeListInputs(model, window);
        return list::headerWords(model, window, in).title;
    };
    // With no account and no loops the headline asks for a connection instead of greeting by the
    // hour.
    EXPECT_EQ(headline(), QStringLiteral("Connect your first account."));
    Loop late = test::loop(QStringLiteral("late"), Loop::Kind::reply);
    late.askedBy = coreState(model).exactNow - 86400;
    addLoop(model, late);
    // A coding agent's hooks count as a connection.
    prefs([](Preferences& p) { p.agentHooksSeen = true; });
    EXPECT_EQ(headline(), QStringLiteral("One thing is late."));
}

TEST_F(PanelRoot, TheFrameIsFixedInTheTrayAndHasALeastSizeInTheWindow) {
    // In the tray the first value is the fixed width, 392, and the least sizes are 0. In the
    // window it is the other way round: no fixed width, and at least 380 by 460.
    EXPECT_EQ(list::panelFrame(model, tray), (list::PanelFrame{392, 0, 0, false}));
    EXPECT_EQ(list::panelFrame(model, window), (list::PanelFrame{0, 380, 460, true}));
    window.detailBeside = true;
    // Detail beside the list does not narrow the panel by itself: the least width stays 380 until
    // the glass look is on too, and then falls to 320.
    EXPECT_EQ(list::panelFrame(model, window).minimumWidth, 380);
    prefs([](Preferences& p) { p.glassSea = true; });
    EXPECT_EQ(list::panelFrame(model, window).minimumWidth, 320);
    window.twoPanes = true;
    EXPECT_FALSE(list::panelFrame(model, window).paper);
}

// The flags build on one another: two panes alone give no row, the sea adds the tabs, and the
// one-list chrome puts source chips in their place. All three are read from the view state; the
// glass preference is still off here.
TEST_F(PanelRoot, TheTopRowShowsOnlyWithTwoGlassPanes) {
    EXPECT_EQ(list::topRow(model, window), list::TopRow::none);
    window.twoPanes = true;
    EXPECT_EQ(list::topRow(model, window), list::TopRow::none);
    window.glassSea = true;
    EXPECT_EQ(list::topRow(model, window), list::TopRow::glassTabs);
    window.oneListChrome = true;
    EXPECT_EQ(list::topRow(model, window), list::TopRow::sourceChips);
}

TEST_F(PanelRoot, ThePlanAskBarNeedsSomethingToShowAndNothingOverTheList) {
    list::PanelListInputs in;
    // The comparison also fixes the order of the members: the ask bar belongs between the notices
    // and the bottom card.
    const std::vector<ColumnMember> plain{ColumnMember::mainArea, ColumnMember::notices, ColumnMember::bottomCard};
    const std::vector<ColumnMember> asking{ColumnMember::mainArea, ColumnMember::notices, ColumnMember::planAskBar,
                                           ColumnMember::bottomCard};
    EXPECT_EQ(list::columnMembers(model, in), plain);
    // The only input that is changed here; an open history page and a deck are seen through the
    // model, so the same `in` serves for the later checks.
    in.anythingToShow = true;
    EXPECT_EQ(list::columnMembers(model, in), asking);
    listState(model).setHistoryOpen(true);
    EXPECT_EQ(list::columnMembers(model, in), plain);
    listState(model).setHistoryOpen(false);
    // Even an empty deck counts as lying over the list: having one is enough to take the ask bar
    // away.
    listState(model).setDeck(Deck{});
    EXPECT_EQ(list::columnMembers(model, in), plain);
}

TEST_F(PanelRoot, TheModelClosesTheShortcutsSheetUnderAPageAndRefocusesWhenPagesClose) {
    PanelViewModel panel(model, true);
    listState(model).setShortcutsOpen(true);
    QCoreApplication::processEvents();
    // Taken after the sheet has opened and events have run, so what that step asked for is not
    // counted. The last check wants only a larger number, not an exact one.
    const int asked = panel.focusAsked();
    // The sheet stays open by itself, so its closing below is due to the palette.
    EXPECT_TRUE(listState(model).shortcutsOpen());

    listState(model).setPaletteOpen(true);
    // The panel's answer to a change in the list state may wait for the event loop, so events are
    // run before each check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(listState(model).shortcutsOpen());

    listState(model).setPaletteOpen(false);
    QCoreApplication::processEvents();
    EXPECT_GT(panel.focusAsked(), asked);
}

TEST_F(PanelRoot, TheModelWritesTheListsKeysInTheWindowAndALookWhenTheWindowIsLeft) {
    PanelViewModel inWindow(model, true);
    PanelViewModel inTray(model, false);
    // Focus in the tray's panel must leave `listHasKeys` alone; both panels write to one model,
    // and only the window's may claim the keys.
    inTray.setPanelFocused(true);
    EXPECT_FALSE(listState(model).menu().listHasKeys);
    inWindow.setPanelFocused(true);
    EXPECT_TRUE(listState(model).menu().listHasKeys);
    inWindow.setPanelFocused(false);
    EXPECT_FALSE(listState(model).menu().listHasKeys);

    const Timestamp later = test::local(test::kWednesday, 10, 5);
    // Activated before the clock moves, so a look noted on activation would read 10:00 and could
    // not pass for the 10:05 expected when the window is left.
    inTray.setWindowActive(true);
    test::setNow(model, later);
    EXPECT_NE(dayState(model).lastLookedAt(), later);
    inTray.setWindowActive(false);
    EXPECT_EQ(dayState(model).lastLookedAt(), later);
}

// The panel reads each new notice aloud, but only while its window is the
// active one.
// A place laid at once reads as the same place laid a field at a time: every
// value the panel shows that two panels can compare.
TEST_F(PanelRoot, APlaceLaidAtOnceShowsAsItsFieldsLaidOneByOne) {
    prefs([](Preferences& p) { p.glassSea = true; });
    add("a");
    add("b", S::slack);
    using Place = PanelViewModel::Place;
    for (const Place& place : {Place{}, Place{true, false, true, true, false}, Place{false, true, true, true, true},
                               Place{true, true, false, false, true}}) {
        PanelViewModel atOnce(model, true);
        atOnce.setPlace(place);
        PanelViewModel oneByOne(model, true);
        oneByOne.setDayBeside(place.dayBeside);
        oneByOne.setDetailBeside(place.detailBeside);
        oneByOne.setTwoPanes(place.twoPanes);
        oneByOne.setGlassSea(place.glassSea);
        oneByOne.setOneListChrome(place.oneListChrome);
        // A label of five digits, one for each flag in the order written here: two panes with the
        // sea and nothing else reads 00110.
        const std::string what = std::to_string(place.dayBeside) + std::to_string(place.detailBeside) +
                                 std::to_string(place.twoPanes) + std::to_string(place.glassSea) +
                                 std::to_string(place.oneListChrome);
        // The getters are checked against the place itself, because the comparison below would
        // pass if both panels were wrong in the same way.
        EXPECT_EQ(atOnce.dayBeside(), place.dayBeside) << what;
        EXPECT_EQ(atOnce.detailBeside(), place.detailBeside) << what;
        EXPECT_EQ(atOnce.twoPanes(), place.twoPanes) << what;
        EXPECT_EQ(atOnce.glassSea(), place.glassSea) << what;
        EXPECT_EQ(atOnce.oneListChrome(), place.oneListChrome) << what;
        const QMetaObject& meta = PanelViewModel::staticMetaObject;
        // Starting at the offset skips properties inherited from QObject, such as the object name.
        // A property added to the panel is compared without touching this test.
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            const QVariant a = property.read(&atOnce);
            if (a.metaType().flags() & QMetaType::PointerToQObject)
                continue; // each panel has parts of its own
            // QVariant compares through the type's own equality, so a property of a custom type
            // without operator== would fail here even with equal contents.
            EXPECT_EQ(a, property.read(&oneByOne)) << what << " " << property.name();
        }
    }
}

// What the list measures of itself as it lays itself out (its heights,
// its scroll) moves nothing the panel, its footer or its list's look shows:
// none of them tells its views of a change. A new place is told once, when
// the panel has been worked out for all of it.
TEST_F(PanelRoot, ThePanelTellsItsViewsOnlyOfWhatTheyShowMoving) {
    struct Case {
        const char* what;
        std::function<void(PanelViewModel&)> change;
        int panel, footer, look; // footer < 0: whatever the footer shows
    };
    // The last case changes two flags but expects one signal; telling the views after each field
    // would give two. The first three cases change values that are measured, not shown, and expect
    // silence.
    const std::vector<Case> cases = {
        {"the column's height", [](PanelViewModel& p) { p.setColumnHeight(512); }, 0, 0, 0},
        {"the content's height", [](PanelViewModel& p) { p.state().set(&PanelViewState::contentHeight, 900.0); }, 0, 0, 0},
        {"a scroll", [](PanelViewModel& p) { p.state().set(&PanelViewState::listScrolled, true); }, 0, 0, 0},
        {"two panes", [](PanelViewModel& p) { p.setTwoPanes(true); }, 1, -1, 1},
        {"a place laid at once", [](PanelViewModel& p) { p.setPlace({.twoPanes = true, .glassSea = true}); }, 1, -1, 1},
    };
    add("a");
    for (const Case& c : cases) {
        // A new panel for each case starts from the default place, so a case that sets two panes
        // really changes something and no count carries over.
        PanelViewModel panel(model, true);
        // The spies are attached after construction, so signals sent while the panel is being
        // built are not counted. The counts are read right after the change, without running
        // events, so a notice queued for later would be missed.
        QSignalSpy told(&panel, &PanelViewModel::changed);
        QSignalSpy footer(panel.footer(), &PanelFooterModel::changed);
        QSignalSpy look(panel.sections(), &PanelListSectionsModel::lookChanged);
        c.change(panel);
        EXPECT_EQ(told.count(), c.panel) << c.what;
        if (c.footer >= 0) {
            EXPECT_EQ(footer.count(), c.footer) << c.what;
        }
        EXPECT_EQ(look.count(), c.look) << c.what;
    }
}

TEST_F(PanelRoot, InTheGlanceCtrlKAndCtrlYCloseWhatIsOpenAndOpenTheirOwnPage) {
    prefs([](Preferences& p) { p.glassSea = true; });
    // This `tray` hides the fixture's view state of the same name: here it is a panel model, able
    // to take key presses.
    PanelViewModel tray(model, false);
    tray.setGlassSea(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(tray.sky());
    // Opened directly on the model so that Ctrl+K has a page to close; Ctrl+Y then has to close
    // the palette that Ctrl+K opened.
    listState(model).setHistoryOpen(true);
    EXPECT_TRUE(tray.keyPressed(Qt::Key_K, QStringLiteral("k"), Qt::ControlModifier));
    EXPECT_TRUE(listState(model).paletteOpen());
    EXPECT_FALSE(listState(model).historyOpen());
    EXPECT_TRUE(tray.keyPressed(Qt::Key_Y, QStringLiteral("y"), Qt::ControlModifier));
    EXPECT_TRUE(listState(model).historyOpen());
    EXPECT_FALSE(listState(model).paletteOpen());
    // Without the glance's sky the keys are the list's.
    PanelViewModel inWindow(model, true);
    // The glass preference is still on, so it does not give a panel its sky by itself; the tray's
    // panel above was also told to draw the sea.
    EXPECT_FALSE(inWindow.sky());
}

TEST_F(PanelRoot, ThePanelReadsNewNoticesAloudWhileItsWindowIsInFront) {
    PanelViewModel panel(model, true);
    ToastAnnouncer& announcer = *panel.announcer();
    Toast toast;
    toast.id = QStringLiteral("t1");
    // The middle dot is for reading only. The spoken form expected below has a comma in its place,
    // without the space before it.
    toast.text = QStringLiteral("Sent \u00b7 to Dana");
    showToast(model, toast);
    EXPECT_TRUE(announcer.text().isEmpty()) << "the window is not in front";
    const auto spoken = [] {
        QAccessibleInterface* notice = spokenAnnouncementInterface();
        // There may be no interface to ask, in which case nothing counts as spoken.
        return notice ? notice->text(QAccessible::Name) : QString();
    };
    // Rules out only these words instead of asking for silence, so it does not matter what the
    // interface held before.
    EXPECT_NE(spoken(), QStringLiteral("Sent, to Dana"));

    announcer.setWindowIsKey(true);
    // A new id makes this a second notice. The first one came before the window was in front, so
    // the words read below must come from this one.
    toast.id = QStringLiteral("t2");
    showToast(model, toast);
    EXPECT_EQ(announcer.text(), QStringLiteral("Sent, to Dana"));
    // The words go the way every announcement of the program reaches a
    // screen reader (Qt's bridge drops alert events).
    EXPECT_EQ(spoken(), QStringLiteral("Sent, to Dana"));
}

TEST_F(PanelRoot, TheDayReviewStartsFromTheUserDefaults) {
    QTemporaryDir dir;
    // The defaults live in a temporary directory, so the user's own settings are neither read nor
    // changed. `dir` is declared first and therefore outlives them.
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    // No defaults at all and a missing key both mean the day review is not shown; a stored true is
    // what turns it on.
    EXPECT_FALSE(list::showsDayReviewAtStart(nullptr));
    EXPECT_FALSE(list::showsDayReviewAtStart(&defaults));
    defaults.set(QString::fromLatin1(list::kShowDayReviewKey), true);
    EXPECT_TRUE(list::showsDayReviewAtStart(&defaults));
    // Another type under the key is no Bool.
    defaults.set(QString::fromLatin1(list::kShowDayReviewKey), QStringLiteral("yes"));
    EXPECT_FALSE(list::showsDayReviewAtStart(&defaults));
}

} // namespace
} // namespace brx

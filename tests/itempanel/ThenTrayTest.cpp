// The before/after tray: elapsed times, the folded line's words, the rail's
// dots and connectors and each step's state as its row shows it, the form
// the panel chooses from what it measured, and the past and steps the panel
// hands the tray.
#include "itempanel/ThenTray.h"
#include "agents/AgentsAtWork.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "itempanel/ItemBody.h"
#include "list/NextSteps.h"
#include "model/AgentDecision.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "model/records/AgentDraft.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "model/records/SendReport.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;
using test::str;
using State = NextStep::State;

// Drives the tray's logic at three levels: plain functions fed with hand-made steps and heights,
// row building that takes a model, a card, past entries and steps, and a ThenTrayView on top of an
// ItemBody. Times are offsets from kTrayNow, which the fixture also sets as the model's now, so
// elapsed texts come out the same on each run. Where the code reads other cards or the history, a
// test puts them in the model's state first and then compares the rows or texts that come back.
const Timestamp kTrayNow{800000000};

// An empty `when` leaves the time part out of the summary. The defaults let a case vary only the
// id and state when the wording doesn't matter.
NextStep trayStep(const char* id, State state, const char* when = "", const char* title = "Step") {
    NextStep s;
    s.id = q(id);
    s.itemID = q("card");
    s.when = q(when);
    s.title = q(title);
    s.state = std::move(state);
    return s;
}

// Minutes are cut off, not rounded: 12 * 60 + 59 = 779 seconds is still 12 min. Anything under a
// minute, a start after now included, reads 1 min. From 3600 seconds on, hours are split off and a
// zero minute part stays, as in "1 h 0 min".
TEST(ThenTray, ElapsedTextCountsWholeMinutesAtLeastOne) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {20, "1 min"}, {-30, "1 min"}, {12 * 60 + 59, "12 min"}, {59 * 60 + 59, "59 min"},
        {3600, "1 h 0 min"}, {65 * 60, "1 h 5 min"}, {75 * 60 + 30, "1 h 15 min"}, {125 * 60, "2 h 5 min"},
    };
    // The seconds are taken off now, so -30 stands for a start half a minute in the future.
    for (const Case& c : cases)
        EXPECT_EQ(str(elapsedText(kTrayNow - c.seconds, kTrayNow)), c.text) << c.seconds;
}

// A single step is named, with its `when` in front if it has one; several are only counted. The
// past is counted only when there are no steps: the case with one step and a past of 2 doesn't
// mention the 2.
TEST(ThenTray, TheFoldedLineSumsUpStepsOrThePast) {
    const State running = State::running(kTrayNow - 60);
    const State automatic = State::automatic(q("Automatic"));
    struct Case {
        std::vector<NextStep> steps;
        qsizetype past;
        const char* summary;
        const char* label;
        qsizetype running;
        const char* help;
    };
    // Which help is shown depends on the steps alone: `after` is expected with a past of 0 as well
    // as 2.
    const char* after = "Show what happens after this item, and what came before";
    const char* before = "Show what came before this with them";
    const Case cases[] = {
        {{}, 1, "1 earlier", "Before this: 1 earlier", 0, before},
        {{}, 3, "3 earlier", "Before this: 3 earlier", 0, before},
        {{trayStep("a", automatic, "", "Send invitation")}, 0, "Send invitation", "After this: Send invitation", 0, after},
        {{trayStep("a", automatic, "Today", "Send invitation")}, 2, "Today \u00B7 Send invitation",
         "After this: Today \u00B7 Send invitation", 0, after},
        {{trayStep("a", running), trayStep("b", automatic), trayStep("c", running), trayStep("d", automatic), trayStep("e", automatic)},
         1, "5 steps", "After this: 5 steps, 2 running", 2, after},
        {{trayStep("a", automatic), trayStep("b", automatic), trayStep("c", automatic)}, 0, "3 steps", "After this: 3 steps", 0,
         after},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The summary is checked apart from the label because the label adds the heading and the
        // running count to it: "5 steps" becomes "After this: 5 steps, 2 running".
        EXPECT_EQ(str(list::trayStepSummary(c.steps, c.past)), c.summary);
        const list::ThenLine line = list::thenLine(c.steps, c.past);
        EXPECT_EQ(str(line.heading), c.steps.empty() ? "Before this" : "After this");
        EXPECT_EQ(str(line.label), c.label);
        EXPECT_EQ(line.running, c.running);
        // With no step running the text is empty, not "0 running".
        EXPECT_EQ(str(line.runningText), c.running ? std::to_string(c.running) + " running" : "");
        EXPECT_EQ(str(line.help), c.help);
    }
}

// The rail of every row as "dot:connectors", ^ above and v below.
std::string railText(const std::vector<list::ThenRow>& rows) {
    // Indexed by the enum value of the rail's dot, so the names must stay in the order of that
    // enum, and a new value needs a name here too.
    static const char* dots[] = {"past", "now", "ahead", "running", "done", "failed"};
    std::string out;
    for (const list::ThenRow& row : rows) {
        if (!out.empty())
            out += ' ';
        out += dots[int(row.rail.dot)];
        out += ':';
        out += row.rail.top ? '^' : '-';
        out += row.rail.bottom ? 'v' : '-';
    }
    return out;
}

// Gives each test a model of its own with its now at kTrayNow, and helpers for cards and past
// entries that all concern the same person.
class ThenTrayModel : public ::testing::Test {
  protected:
    ThenTrayModel() : modelOwned(world.env()) { test::setNow(model, kTrayNow); }

    // An open card with Ann, received `ago` seconds before now.
    static Loop withAnn(const char* id, double ago, Loop::Kind kind = Loop::Kind::reply) {
        Loop l = test::loop(q(id), kind);
        // The same person on every card made here is what lets one card turn up in another's past.
        l.counterpart = q("Ann Lee");
        l.counterpartEmail = q("ann@acme.test");
        // The id doubles as the title, so an expected text such as "You promised: promise" names
        // the card it came from.
        l.title = q(id);
        l.receivedAt = kTrayNow - ago;
        return l;
    }
    // With `opens` the entry carries its own id as the item to open; without it the entry is plain
    // text and its row is no link.
    static PastEntry past(const char* id, double ago, bool opens) {
        return {q(id), kTrayNow - ago, q("Waiting on Ann: the deck"), opens ? std::optional(q(id)) : std::nullopt};
    }

    // Declaration order matters: modelOwned is built from world's env, and model refers into
    // modelOwned.
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

// The "Now" row comes only with steps, so one past entry and four steps give six rows. Automatic,
// offered and started steps share the "ahead" dot; running, done and failed ones each have their
// own.
TEST_F(ThenTrayModel, RowsHangOnTheRailWithConnectorsBetweenThem) {
    const Loop card = withAnn("card", 60);
    const State ahead = State::automatic(q("Automatic"));
    struct Case {
        const char* name;
        int past;
        std::vector<NextStep> steps;
        const char* rails;
    };
    const Case cases[] = {
        // Past only: no "Now" row, and the last past row still runs on.
        {"past only", 2, {}, "past:-v past:^v"},
        // Steps only: the "Now" dot has nothing above it.
        {"steps only", 0, {trayStep("a", ahead), trayStep("b", State::done(q("Done")))}, "now:-v ahead:^v done:^-"},
        {"both", 1,
         {trayStep("a", State::offer(q("Send invite"), PanelTouch::Case::inviteAfterSend, false)),
          trayStep("b", State::running(kTrayNow)), trayStep("c", State::started(kTrayNow)),
          trayStep("d", State::failed(q("Stopped"), std::nullopt))},
         "past:-v now:^v ahead:^v running:^v ahead:^v failed:^-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PastEntry> entries;
        // Makes p1 one hour old and opening an item, p2 two hours old and plain, so the entries
        // run newest first and both kinds of help are seen.
        for (int i = 0; i < c.past; ++i)
            entries.push_back(past(i ? "p2" : "p1", 3600.0 * (i + 1), i == 0));
        const std::vector<list::ThenRow> rows = list::thenRows(model, card, entries, c.steps);
        EXPECT_EQ(railText(rows), c.rails);
        // Only with a past is rows[0] a past row; with steps alone it is the "Now" row.
        if (c.past > 0) {
            EXPECT_TRUE(rows[0].opens) << "an entry that opens an item is a link to it";
            EXPECT_EQ(str(rows[0].help), "Open it: it's still on your list");
        }
        if (c.past > 1) {
            // Only the joining word is looked for, so the test doesn't fix how the date and the
            // time are written.
            EXPECT_NE(rows[1].help.indexOf(q(" at ")), -1) << "a plain entry's help is its full date and time";
        }
    }
}

TEST_F(ThenTrayModel, EachStateShowsItsIndicatorAndThePressingWhenTurnsCoral) {
    using K = list::StepIndicator::Kind;
    // The touch a failed step carries is what gives it a Retry button; the same state with nullopt
    // shows its text alone.
    const PanelTouch retry = PanelTouch::startStep(q("card"), CodingAgent::claudeCode);
    struct Case {
        State state;
        bool pressing;
        K kind;
        const char* text;
        const char* button;
        // For an offer this is the state's third argument. States that show no button report
        // false.
        bool enabled;
        const char* tone;
        // Coral needs a pressing step that isn't done yet. It is separate from `tone`, which
        // colours the indicator: a failed step has a coral indicator and still a secondary label
        // when it isn't pressing.
        const char* labelTone;
    };
    const Case cases[] = {
        {State::offer(q("Add to prep"), PanelTouch::Case::inviteAfterSend, true), true, K::offer, "", "Add to prep",
         true, "", "coral"},
        {State::offer(q("Send invite"), PanelTouch::Case::inviteAfterSend, false), false, K::offer, "",
         "Send invite", false, "", "secondary"},
        {State::running(kTrayNow - 20), true, K::running, "Working \u00B7 1 min", "", false, "sea", "coral"},
        {State::running(kTrayNow - 75 * 60), false, K::running, "Working \u00B7 1 h 15 min", "", false, "sea",
         "secondary"},
        {State::started(kTrayNow - 3 * 60), false, K::started, "Started 3 min ago", "", false, "secondary", "secondary"},
        // A pressing step that is done no longer stands out.
        {State::done(q("On the prep")), true, K::done, "On the prep", "", false, "kelp", "secondary"},
        {State::automatic(q("Automatic")), true, K::automatic, "Automatic", "", false, "secondary", "coral"},
        {State::failed(q("Stopped"), retry), false, K::failed, "Stopped", "Retry", true, "coral", "secondary"},
        {State::failed(q("Stopped"), std::nullopt), false, K::failed, "Stopped", "", false, "coral", "secondary"},
    };
    const Loop card = withAnn("card", 60);
    for (const Case& c : cases) {
        NextStep s = trayStep("s", c.state, "Today", "Send the deck");
        s.pressing = c.pressing;
        // With no past entries the rows are "Now" and the one step, so the step is rows[1].
        const std::vector<list::ThenRow> rows = list::thenRows(model, card, {}, {s});
        ASSERT_EQ(rows.size(), 2u);
        const list::ThenRow& row = rows[1];
        SCOPED_TRACE(str(row.indicator.text) + str(row.indicator.button));
        EXPECT_EQ(row.indicator.kind, c.kind);
        EXPECT_EQ(str(row.indicator.text), c.text);
        EXPECT_EQ(str(row.indicator.button), c.button);
        EXPECT_EQ(row.indicator.buttonEnabled, c.enabled);
        EXPECT_EQ(str(row.indicator.tone), c.tone);
        EXPECT_EQ(str(row.labelTone), c.labelTone);
        EXPECT_EQ(row.soft, c.kind == K::done);
    }
}

// Content plus tray is held against the pane with one point of slack: 300 + 201 = 501 passes for
// 500, while 300 + 201.5 = 501.5 doesn't. Only past that limit does `open` count, choosing the
// foldable tray over the line. Without anything to show the form is none, whatever the heights.
TEST(ThenTray, TheFormFollowsTheMeasuredHeights) {
    using F = windows::ThenForm;
    struct Case {
        bool hasThen;
        double content, tray, pane;
        bool open;
        F form;
    } cases[] = {
        {false, 900, 200, 500, false, F::none},
        {true, 300, 100, 500, false, F::tray},
        {true, 300, 201, 500, false, F::tray}, // one point over still fits
        {true, 300, 201.5, 500, false, F::line},
        {true, 300, 201.5, 500, true, F::foldableTray},
        {true, 300, 100, 500, true, F::tray}, // unfolded but fitting: no fold button
    };
    for (const Case& c : cases) {
        windows::ThenFit fit;
        fit.content = c.content;
        fit.tray = c.tray;
        fit.pane = c.pane;
        fit.open = c.open;
        EXPECT_EQ(windows::thenForm(fit, c.hasThen), c.form) << c.tray << " open " << c.open;
    }
}

// With 120 as the second argument, 324 is the smallest first argument that still fits, which
// leaves 324 - 120 = 204; at 323 the step goes underneath.
TEST(ThenTray, AStepGoesUnderItsTextWhenBothDoNotFitSideBySide) {
    EXPECT_TRUE(list::stepFitsSideBySide(400, 120));
    EXPECT_TRUE(list::stepFitsSideBySide(324, 120));
    EXPECT_FALSE(list::stepFitsSideBySide(323, 120));
}

TEST_F(ThenTrayModel, ThePastIsThePersonsOtherOpenCardsNewestFirst) {
    Loop card = withAnn("card", 60);
    Loop promise = withAnn("promise", 7200, Loop::Kind::promise);
    Loop future = withAnn("future", -600);
    // Received 100 seconds ago and in Ann's name, this card would head the list if agents' cards
    // counted, so the expected order also shows that it is left out.
    Loop agent = withAnn("agent", 100, Loop::Kind::question);
    agent.source = Loop::Source::claudeCode;
    // The cards are listed out of time order on purpose for the check: by age they are recent (600
    // s), promise (7200 s) and old (three days).
    std::vector<Loop> loops{card, withAnn("old", 86400 * 3), promise, future, withAnn("recent", 600), agent};
    coreState(model).setLoops(loops);

    std::vector<QString> ids;
    for (const PastEntry& e : agents::pastEntries(model, card, 3))
        ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<QString>{q("recent"), q("promise"), q("old")}))
        << "not the card itself, nothing from the future, at most the limit";
    // The limit cuts after sorting, so the two newest stay and the promise is last. Its text
    // starts with words for its kind, not just the title.
    const std::vector<PastEntry> two = agents::pastEntries(model, card, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(str(two[1].text), "You promised: promise");
    EXPECT_EQ(two[1].opens, q("promise"));
    EXPECT_TRUE(agents::pastEntries(model, card, 0).empty());
    EXPECT_TRUE(agents::pastEntries(model, agent, 3).empty()) << "a coding agent's card has no past";
}

// The later changes are made to the local card only, while core state keeps the first copy, so the
// step has to be read from the card passed in.
TEST_F(ThenTrayModel, TheCardsOwnAgentWorkIsItsStep) {
    Loop promise = withAnn("promise", 60, Loop::Kind::promise);
    promise.workStartedAt = kTrayNow - 180;
    coreState(model).setLoops({promise});
    std::vector<NextStep> steps = agents::nextSteps(model, promise);
    ASSERT_EQ(steps.size(), 1u);
    // The step's id is "agent:" followed by the card's id.
    EXPECT_EQ(str(steps[0].id), "agent:promise");
    EXPECT_EQ(steps[0].state, State::started(kTrayNow - 180));
    EXPECT_EQ(str(steps[0].when), "Today");
    EXPECT_EQ(str(steps[0].help), "Started in Claude Code 3 min ago. Nothing since says how it's going.");

    AgentDraft draft;
    draft.agent = Loop::Source::codex;
    // The start time is still set, so a draft wins over it: the step goes from started to done,
    // and the agent named is now the draft's.
    promise.agentDraft = draft;
    steps = agents::nextSteps(model, promise);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].state, State::done(q("Ready to send")));
    EXPECT_EQ(str(steps[0].line), "Codex \u00B7 back here for you to send");

    // A card that is done has no steps, even with its draft and start time still in place.
    promise.status = Loop::Status::done;
    EXPECT_TRUE(agents::nextSteps(model, promise).empty());
    // Ann's open promise at work would give her reply a step: without it the
    // reply has no agent work.
    coreState(model).setLoops({});
    EXPECT_TRUE(agents::nextSteps(model, withAnn("reply", 60)).empty()) << "a reply without agent work";
}

TEST_F(ThenTrayModel, TheViewFoldsAndUnfoldsThroughTheBodysFit) {
    // Ann's second card gives the first one a past. There are no steps, hence the heading "Before
    // this".
    coreState(model).setLoops({withAnn("card", 60), withAnn("other", 3600)});
    windows::ItemBody body(model);
    body.setLoopId(q("card"));
    ThenTrayView view(body);
    ASSERT_TRUE(view.hasThen());
    EXPECT_EQ(str(view.lineHeading()), "Before this");
    EXPECT_EQ(str(view.label()), "With Ann, and then");

    windows::ThenFit fit;
    fit.pane = 500;
    fit.content = 450;
    body.setThenFit(fit);
    // The tray's height comes in through the view and joins the fit already set on the body: 450 +
    // 120 = 570 is over the pane's 500, so the tray folds to its line.
    view.setTrayHeight(120);
    EXPECT_EQ(view.thenForm(), windows::ThenForm::line);
    view.open();
    EXPECT_EQ(view.thenForm(), windows::ThenForm::foldableTray);
    view.fold();
    EXPECT_EQ(view.thenForm(), windows::ThenForm::line);
    // 450 + 40 = 490 fits, so the plain tray is shown, with nothing to fold.
    view.setTrayHeight(40);
    EXPECT_EQ(view.thenForm(), windows::ThenForm::tray);
}

// The tray follows what its rows are read from besides the cards: here the
// history with the card's person, which brings a past row while the cards
// stay as they were.
TEST_F(ThenTrayModel, TheTrayFollowsTheHistoryWhileTheCardsStay) {
    // The only card with Ann is the open one, which is never its own past, so the tray starts out
    // empty.
    coreState(model).setLoops({withAnn("card", 60)});
    windows::ItemBody body(model);
    body.setLoopId(q("card"));
    ThenTrayView view(body);
    EXPECT_FALSE(view.hasThen());

    Activity sent;
    sent.id = q("sent-1");
    sent.at = kTrayNow - 1800;
    // The person's name ties this entry to the card.
    sent.counterpart = q("Ann Lee");
    sent.title = q("The deck");
    listState(model).setActivity({sent});
    // Runs what the change may have queued, so the view is asked only after it could update.
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.hasThen());
    // One past row and no "Now" row, since there are still no steps.
    ASSERT_EQ(view.rowList().size(), 1u);
    EXPECT_EQ(view.rowList().front().kind, list::ThenRow::Kind::past);
    EXPECT_EQ(str(view.lineHeading()), "Before this");
}

} // namespace
} // namespace brx

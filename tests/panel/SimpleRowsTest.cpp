/*
 * Tests the logic behind a list of simple rows: stepping between them, their text, work mark,
 * badge and face, the watched follow-ups, the fold over items that can wait, and the line a
 * meeting row raises. Stepping, line text and work look are called with plain values; the rest
 * read an AppModel built afresh for each test. Those tests put loops into coreState, after setting
 * the clock where time matters, and then call the list functions. For the fold, listState holds
 * whether it is open and which card is shown, while coreState holds the focused id.
 */
#include "card/RowWorkLabel.h"
#include "panel/SimpleListRows.h"
#include "panel/SimpleRow.h"
#include "panel/SimpleRows.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DeadlinePhrases.h"
#include "model/records/Meeting.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// The list clamps rather than wraps: from "c" a step of 1 stays on "c". With no current id, or one
// no longer in the list, the offset is not applied and the first row is the answer, so "zz" with
// -1 gives "a". An empty list gives nullopt even when a current id is passed.
TEST(SimpleRowStepping, StepsHoldAtTheEndsAndStartAtTheFirst) {
    const QStringList ids{q("a"), q("b"), q("c")};
    struct Case {
        const char* what;
        QStringList ids;
        std::optional<QString> current;
        int offset;
        std::optional<QString> want;
    };
    const std::vector<Case> cases{
        {"empty list", {}, q("a"), 1, std::nullopt},
        {"no current", ids, std::nullopt, 1, q("a")},
        {"gone current", ids, q("zz"), -1, q("a")},
        {"down", ids, q("a"), 1, q("b")},
        {"up", ids, q("b"), -1, q("a")},
        {"down from the last", ids, q("c"), 1, q("c")},
        {"up from the first", ids, q("a"), -1, q("a")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list::steppedRowID(c.ids, c.current, c.offset), c.want) << c.what;
}

// The joint " · " appears when both parts are there, so a lone name or a lone ask stands without
// it.
TEST(SimpleRowText, LinesJoinNameAndAskAndEscapeBoth) {
    EXPECT_EQ(list::simpleLineText({}, q("Can you look?")).plain, q("Can you look?"));
    EXPECT_EQ(list::simpleLineText(q("Ana"), {}).plain, q("Ana"));
    EXPECT_EQ(list::simpleLineText({}, {}).plain, QString());
    EXPECT_EQ(list::simpleLineText(q("Ana"), q("Can you look?")).plain, q("Ana · Can you look?"));
    // The line is drawn as two plain runs: the name, then the joint and the
    // ask; markup in either stays as typed, to be shown as text.
    const list::SimpleLineText t = list::simpleLineText(q("a & <b>"), q("<img src=http://127.0.0.1:1/x>"));
    EXPECT_EQ(t.name, q("a & <b>"));
    EXPECT_EQ(t.rest, q(" · <img src=http://127.0.0.1:1/x>"));
    // The joint belongs to rest and not to name, which is what lets the two runs add up to plain
    // with nothing lost or doubled.
    EXPECT_EQ(t.name + t.rest, t.plain);
    EXPECT_EQ(list::simpleLineText({}, q("x")).rest, q("x"));
    EXPECT_EQ(list::simpleLineText(q("Ana"), {}).rest, QString());
}

TEST(SimpleRowWork, EachStateHasItsMarkColourAndSentence) {
    PromiseWork stopped{PromiseWork::State::stopped, LoopSource::codex, {}, std::nullopt};
    // Copied from stopped with just the retry agent added, so the two cases differ in their help
    // sentence alone: "Open it to retry or see why" in place of "Open it to see why".
    PromiseWork retry = stopped;
    retry.retry = CodingAgent::claudeCode;
    struct Case {
        PromiseWork work;
        const char* symbol;
        const char* tone;
        bool pulses;
        const char* help;
    };
    const std::vector<Case> cases{
        {{PromiseWork::State::running, LoopSource::claudeCode, {}, {}}, "circle.fill", "sea", true,
         "Claude Code is at work on it. Open it to see how it's going."},
        {{PromiseWork::State::ready, LoopSource::cursor, {}, {}}, "checkmark", "kelp", false,
         "Cursor wrote it. Open it to read and send."},
        {stopped, "exclamationmark.circle", "coral", false,
         "Codex's last turn ended with failing tests. Open it to see why."},
        {retry, "exclamationmark.circle", "coral", false,
         "Codex's last turn ended with failing tests. Open it to retry or see why."},
        {{PromiseWork::State::started, LoopSource::codex, {}, {}}, "", "secondary", false,
         "Started in Codex. Open it."},
    };
    // The same line text goes in for each case and must come back untouched. The help sentence
    // doubles as the case's name when another check fails.
    for (const Case& c : cases) {
        const list::RowWorkLook look = list::rowWorkLook(q("line"), c.work);
        EXPECT_EQ(look.symbol, QString::fromUtf8(c.symbol)) << c.help;
        EXPECT_EQ(look.tone, QString::fromUtf8(c.tone)) << c.help;
        EXPECT_EQ(look.pulses, c.pulses) << c.help;
        EXPECT_EQ(look.help, QString::fromUtf8(c.help));
        EXPECT_EQ(look.text, q("line"));
    }
}

Loop followUp(const char* id, Loop::Status status = Loop::Status::open) {
    Loop l = test::loop(q(id), Loop::Kind::followUp);
    l.status = status;
    l.counterpart = q("Ana Lima");
    return l;
}

TEST(SimpleRowLists, WatchedRowsLeaveOutSendingAndNamesPreferStoredNames) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, test::local(test::kWednesday, 10, 0));
    Loop mail = test::loop(q("mail"));
    mail.counterpart = q("ana@example.com");
    Loop stranger = test::loop(q("stranger"));
    stranger.counterpart = q("who@example.com");
    Loop forMe = test::loop(q("mine"), Loop::Kind::promise);
    forMe.counterpart = q("ana@example.com");
    PromiseRef promise;
    promise.forMe = true;
    forMe.promise = promise;
    knownDisplayNames(model) = {{q("ana@example.com"), q("Ana Lima")}};
    coreState(model).setLoops(
        {followUp("open"), followUp("going", Loop::Status::sending), mail, stranger, forMe});

    std::vector<QString> watched;
    for (const Loop& l : list::simpleWatchedRows(model))
        watched.push_back(l.id);
    EXPECT_EQ(watched, (std::vector<QString>{q("open")}));

    // A promise marked forMe reads "For you" even though its address has a stored name. With no
    // stored name, as for "stranger", the name still carries something of the address.
    const TextMap<QString> names = list::rowNamesOf(model, {mail, stranger, forMe});
    EXPECT_EQ(names.at(q("mail")), q("Ana Lima"));
    EXPECT_EQ(names.at(q("mine")), q("For you"));
    EXPECT_TRUE(names.at(q("stranger")).contains(q("who")) ) << names.at(q("stranger")).toStdString();

    // Every id of the list, then the watched rows.
    const QStringList ids = list::simpleRowIDs(model);
    // Stops the test on an empty list, because last() needs at least one element.
    ASSERT_FALSE(ids.isEmpty());
    EXPECT_EQ(ids.last(), q("open"));
}

// The watched waits follow the open follow-ups unless the user chose the
// previous item view; the rows follow the setting as it changes.
TEST(SimpleRowLists, WatchedWaitsFollowTheOpenFollowUpsUnlessThePreviousViewIsChosen) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, test::local(test::kWednesday, 10, 0));
    // The wait is put into the model ahead of "open" yet is expected after it, so the order comes
    // from the grouping and not from the stored order. askedBy has to be set before the next line
    // dereferences it to work out snoozedUntil.
    Loop wait = followUp("wait");
    wait.askedBy = test::local(test::kWednesday, 9, 0);
    wait.snoozedUntil = nextMorningAtNine(*wait.askedBy, Calendar::current());
    coreState(model).setLoops({wait, followUp("open")});
    // Changes one field on a copy of the preferences and stores the whole copy back, so the other
    // settings stay as they were. An unset choice and false give the same rows; true drops the
    // wait.
    const auto watched = [&](std::optional<bool> previousView) {
        Preferences prefs = coreState(model).prefs();
        prefs.previousItemViewChoice = previousView;
        coreState(model).setPrefs(prefs);
        std::vector<QString> ids;
        for (const Loop& l : list::simpleWatchedRows(model))
            ids.push_back(l.id);
        return ids;
    };
    EXPECT_EQ(watched(std::nullopt), (std::vector<QString>{q("open"), q("wait")}));
    EXPECT_EQ(watched(true), (std::vector<QString>{q("open")}));
    EXPECT_EQ(watched(false), (std::vector<QString>{q("open"), q("wait")}));
}

// Ten is the largest list that stays whole, so this holds the edge just below the one FoldWorld
// crosses with thirteen.
TEST(SimpleRowLists, ShortListsNeverFold) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    std::vector<Loop> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(test::loop(q("c") + QString::number(i)));
    const list::SimpleListSplit split = list::splitSimpleList(model, ten);
    EXPECT_EQ(split.now.size(), 10u);
    EXPECT_TRUE(split.canWait.empty());
}

TEST(SimpleRowContent, MutedRowsLoseTheBadgeAndConnectorsKeepTheirFace) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    Loop l = test::loop(q("a"));
    l.counterpart = q("Ana Lima");
    l.title = q("Budget for Q3?");
    // The row is handed the short name "Ana", but the face and the start of the label come from
    // the loop's counterpart, "Ana Lima".
    const list::SimpleRowContent shown = list::simpleRowContent(model, l, q("Ana"), true, false, false);
    EXPECT_FALSE(shown.badge.isEmpty());
    EXPECT_EQ(shown.faceName, q("Ana Lima"));
    EXPECT_TRUE(shown.label.startsWith(q("Ana Lima, "))) << shown.label.toStdString();
    EXPECT_TRUE(list::simpleRowContent(model, l, q("Ana"), false, false, true).badge.isEmpty());

    ConnectorRef ref;
    ref.name = q("Notion");
    ref.symbol = q("doc.text");
    l.connector = ref;
    // The counterpart is still "Ana Lima" here; once a connector is set, its name and symbol take
    // over the face, and the row has no badge although it is not muted.
    const list::SimpleRowContent connector = list::simpleRowContent(model, l, q("Ana"), false, false, false);
    EXPECT_EQ(connector.faceName, q("Notion"));
    EXPECT_EQ(connector.faceSymbol, q("doc.text"));
    EXPECT_TRUE(connector.badge.isEmpty());
}

} // namespace
} // namespace brx

namespace brx {
namespace {

// Thirteen replies, one of them asked twice: past ten items that one leads,
// and the replies after it can wait.
struct FoldWorld : ::testing::Test {
    // Must stay declared before model, which is a reference into it: members are built in the
    // order they are declared.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    void SetUp() override {
        test::setNow(model, test::local(test::kWednesday, 10, 0));
        std::vector<Loop> loops;
        // The values run from 0.90 for r0 down to 0.79 for r11. The 0.85 given to "ask" falls in
        // the middle and it is added last, so it leads because of timesAsked and not through its
        // value or its place.
        for (int i = 0; i < 12; ++i)
            loops.push_back(test::rankedReply(q("r") + QString::number(i), 0.9 - i * 0.01));
        Loop ask = test::rankedReply(q("ask"), 0.85);
        ask.timesAsked = 2;
        loops.push_back(ask);
        coreState(model).setLoops(loops);
    }
    // Sets the focused and the shown card together, since closing the fold is expected to move
    // both.
    void focus(const char* id) {
        coreState(model).setFocusedLoopID(q(id));
        listState(model).setShownLoopID(q(id));
    }
};

TEST_F(FoldWorld, ClosingOverAFoldedFocusMovesItUpAndOpeningMovesNothing) {
    const list::SimpleListSplit split = list::simpleListSplit(model);
    // These sizes are asserted because the rest of the test relies on "ask" being the one row
    // above the fold and r3 lying under it.
    ASSERT_EQ(split.now.size(), 1u);
    ASSERT_EQ(split.now.front().id, q("ask"));
    ASSERT_EQ(split.canWait.size(), 12u);

    focus("r3");
    list::toggleCanWait(model); // opens
    EXPECT_TRUE(listState(model).canWaitOpen());
    EXPECT_EQ(coreState(model).focusedLoopID(), q("r3"));
    // r3 is about to be hidden, so focus and shown card both go to "ask", the last row still in
    // view.
    list::toggleCanWait(model); // closes over the focus
    EXPECT_FALSE(listState(model).canWaitOpen());
    EXPECT_EQ(coreState(model).focusedLoopID(), q("ask"));
    EXPECT_EQ(listState(model).shownLoopID(), q("ask"));

    // A focus above the fold stays where it is.
    listState(model).setCanWaitOpen(true);
    // The earlier close left the focus on "ask", so this toggle closes the fold with nothing
    // focused beneath it.
    list::toggleCanWait(model);
    EXPECT_EQ(coreState(model).focusedLoopID(), q("ask"));
}

// The fold state carries over from step to step, so the case that opens it, r7 among the twelve,
// has to come last; before it, no focus and a focus on "ask" must each leave the fold closed.
TEST_F(FoldWorld, RevealOpensOnlyForAFoldedFocus) {
    list::revealCanWaitFocus(model); // nothing focused
    EXPECT_FALSE(listState(model).canWaitOpen());
    focus("ask");
    list::revealCanWaitFocus(model);
    EXPECT_FALSE(listState(model).canWaitOpen());
    focus("r7");
    list::revealCanWaitFocus(model);
    EXPECT_TRUE(listState(model).canWaitOpen());
    EXPECT_EQ(list::foldLabel(12, true), q("Hide the 12 that can wait"));
    EXPECT_EQ(list::foldLabel(12, false), q("Show the 12 that can wait"));
}

// A reminder beats a reply, and a reply beats a follow-up. Loops are added in the opposite order,
// follow-up first, so taking the first in the list would fail as soon as the reply joins it.
TEST(SimpleMeetingRow, RaisesAReminderFirstThenWhatYouOwe) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    const Timestamp now = test::local(test::kWednesday, 10, 0);
    test::setNow(model, now);
    const Meeting meeting = test::halfHourMeeting(q("Budget review"), now + 300, {q("ana@example.com")});
    // Gives each loop the attendee's address, tying it to the meeting. The expected sentences use
    // just "Ana" from the full name.
    auto item = [](const char* id, Loop::Kind kind, const char* title) {
        Loop l = test::loop(q(id), kind);
        l.counterpart = q("Ana Lima");
        l.counterpartEmail = q("ana@example.com");
        l.title = q(title);
        return l;
    };
    Loop follow = item("f", Loop::Kind::followUp, "The signed contract");
    Loop reply = item("r", Loop::Kind::reply, "Budget numbers");
    Loop remind = item("m", Loop::Kind::reminder, "Ask about travel");

    coreState(model).setLoops({});
    EXPECT_FALSE(list::meetingItemLine(model, meeting));
    // setLoops replaces the whole list, so each step names again the loops it keeps.
    coreState(model).setLoops({follow});
    EXPECT_EQ(list::meetingItemLine(model, meeting)->tone, q("sea"));
    EXPECT_TRUE(list::meetingItemLine(model, meeting)->text.startsWith(q("Waiting on Ana: ")));
    coreState(model).setLoops({follow, reply});
    EXPECT_EQ(list::meetingItemLine(model, meeting)->id, q("r"));
    EXPECT_TRUE(list::meetingItemLine(model, meeting)->text.startsWith(q("You owe Ana: ")));
    EXPECT_EQ(list::meetingItemLine(model, meeting)->tone, q("coral"));
    coreState(model).setLoops({follow, reply, remind});
    EXPECT_EQ(list::meetingItemLine(model, meeting)->id, q("m"));
    EXPECT_TRUE(list::meetingItemLine(model, meeting)->text.startsWith(q("Bring up with Ana: ")));
}

} // namespace
} // namespace brx

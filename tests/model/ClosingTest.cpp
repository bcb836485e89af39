/*
 * Exercises what happens around closing a card: which toast stays up, how the card is stamped,
 * where the agent hot key moves the focus, how the ask key drives the shared ask, and how message
 * lists are filtered. Most tests set cards and clock directly on a model, make one call and read
 * the state back. The toast rules come first because closing relies on them: closeLoop may raise a
 * new toast, and whether it replaces the present one depends on the age of that one and on its
 * undo. Filters and the sentence about waiting cards are checked with small tables.
 */
#include "shell/Closing.h"
#include "capture/AskAnywhere.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "google/InboxRefs.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Person.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "ui/ShowMainWindow.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace brx;

namespace {

Loop rankedCard(const QString& id, LoopSource source, double rank = 1) {
    Loop loop = test::loop(id, LoopKind::reply, source);
    loop.rank = rank;
    return loop;
}

// Builds a toast of a chosen age; passing a time before now makes it look as if it had been up
// since then. Undo and offer are set separately because an offer lengthens the time an undo is
// protected.
Toast toastAt(const char* text, Timestamp at, bool undo, bool offer = false) {
    Toast t = Toast::plain(QString::fromLatin1(text), at);
    if (undo)
        t.undo = rankedCard(QStringLiteral("undone"), LoopSource::gmail);
    if (offer)
        t.offer = ToastOffer::open(QStringLiteral("Open"), Url(QStringLiteral("https://example.com")));
    return t;
}

class Closing : public ::testing::Test {
  protected:
    // Declared before the model that is built from its environment, so it is created first and
    // destroyed last.
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
};

} // namespace

// ------------------------------------------------------------ toasts

TEST_F(Closing, ANewToastNeverHidesAnUndoStillOnOffer) {
    const Timestamp now = coreState(model).exactNow;
    struct Case {
        const char* what;
        std::optional<Toast> current;
        bool newCanUndo;
        bool replaced;
    };
    // A toast with undo is protected for 5 seconds, or 8 if it also has an offer, and the limit
    // itself already counts as expired. So it survives at 3 and, with an offer, at 7, but gives
    // way at 5 and 8. A new toast that can be undone replaces it at any age, and a toast without
    // undo has no protection.
    const Case cases[] = {
        {"no toast", std::nullopt, false, true},
        {"undo shown 3 s, plain new", toastAt("old", now - 3, true), false, false},
        {"undo shown 3 s, undo new", toastAt("old", now - 3, true), true, true},
        {"undo shown 6 s, plain new", toastAt("old", now - 6, true), false, true},
        {"undo shown 5 s: its time is up", toastAt("old", now - 5, true), false, true},
        {"undo with an offer shown 7 s", toastAt("old", now - 7, true, true), false, false},
        {"undo with an offer shown 8 s", toastAt("old", now - 8, true, true), false, true},
        {"plain shown 1 s", toastAt("old", now - 1, false), false, true},
        {"made 10 s ago, shown from 3 s ago", [&] {
             Toast t = toastAt("old", now - 10, true);
             // When shownFrom is set, the age counts from there and not from when the toast was
             // made: 3 seconds instead of 10, so it is still protected.
             t.shownFrom = now - 3;
             return std::optional<Toast>(t);
         }(),
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coreState(model).setToast(c.current);
        const Toast next = toastAt("new", now, c.newCanUndo);
        showToast(model, next);
        ASSERT_TRUE(coreState(model).toast().has_value());
        // Compares whole toasts, so a kept toast must also be unchanged, not merely have the same
        // text.
        EXPECT_EQ(*coreState(model).toast(), c.replaced ? next : *c.current);
    }
}

TEST_F(Closing, ClosingACardStampsItAndKeepsTheEarlierUndo) {
    Loop scheduled = rankedCard(QStringLiteral("scheduled"), LoopSource::gmail);
    // A send due 8 seconds from the start is still ahead when this card is closed at 3 seconds, so
    // there is something to call off.
    scheduled.sendAt = coreState(model).exactNow + 8;
    scheduled.closedByJudgment = false;
    coreState(model).setLoops({rankedCard(QStringLiteral("a"), LoopSource::gmail),
                               rankedCard(QStringLiteral("b"), LoopSource::gmail),
                               rankedCard(QStringLiteral("c"), LoopSource::gmail), scheduled});

    const Timestamp start = coreState(model).exactNow;
    closeLoop(model, QStringLiteral("a"), QStringLiteral("Done"), /*undoable*/ true, /*toast*/ true);
    const Loop* a = findLoop(model, QStringLiteral("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->status, LoopStatus::done);
    EXPECT_EQ(a->resolution, QStringLiteral("Done"));
    // Read before the call, since the close is stamped with the model's clock, which the test
    // moves forward later.
    EXPECT_EQ(a->closedAt, start);
    EXPECT_EQ(a->closedByJudgment, std::nullopt);
    ASSERT_TRUE(coreState(model).toast() && coreState(model).toast()->canUndo());
    // The id identifies the toast, which the text could not: the first and the last close both say
    // "Done".
    const QString undoToast = coreState(model).toast()->id;

    // Three seconds on, a close without undo leaves the undo offer up; one by
    // a judgement is marked so.
    coreState(model).exactNow = start + 3;
    closeLoop(model, QStringLiteral("b"), QStringLiteral("Answered"), false, true, std::nullopt,
              /*byJudgment*/ true);
    EXPECT_EQ(findLoop(model, QStringLiteral("b"))->closedByJudgment, std::optional<bool>(true));
    EXPECT_EQ(coreState(model).toast()->id, undoToast);

    // A scheduled send is called off by the close, and a close stored as false
    // by an earlier run is cleared.
    closeLoop(model, QStringLiteral("scheduled"), QStringLiteral("Done"), false, false);
    const Loop* closed = findLoop(model, QStringLiteral("scheduled"));
    EXPECT_EQ(closed->sendAt, std::nullopt);
    EXPECT_EQ(closed->closedByJudgment, std::nullopt);

    // Six seconds after the first close, the new toast takes over.
    coreState(model).exactNow = start + 6;
    // Also without undo, like the close at three seconds. Only the age of the first toast has
    // changed, and at 6 seconds it is past its 5.
    closeLoop(model, QStringLiteral("c"), QStringLiteral("Done"), false, true);
    EXPECT_NE(coreState(model).toast()->id, undoToast);
    EXPECT_EQ(coreState(model).toast()->text, QStringLiteral("Done"));
}

// --------------------------------------------------------- hot keys

TEST_F(Closing, NextAgentKeyWithNoAgentWaiting) {
    int shown = 0;
    // The shower is held outside the model and this one captures a local by reference, so it has
    // to be taken away again before the test returns. That is done right after the call and ahead
    // of the assertions, since a failed ASSERT leaves the function early.
    setMainWindowShower([&] { ++shown; });
    coreState(model).setLoops({rankedCard(QStringLiteral("mail"), LoopSource::gmail)});
    // Opens every panel the assertion below looks at, because the key must close them even when
    // there is no agent to go to; otherwise the toast and list would sit behind them.
    listState(model).setPaletteOpen(true);
    listState(model).setHistoryOpen(true);
    listState(model).setShortcutsOpen(true);
    listState(model).setSimpleSettingsOpen(true);
    listState(model).setPeopleOpen(true);
    listState(model).setPersonOpen(Person{QStringLiteral("Ann"), std::nullopt, std::nullopt});

    list::nextAgentFromHotKey(model);
    setMainWindowShower({});

    EXPECT_FALSE(listState(model).paletteOpen() || listState(model).historyOpen() ||
                 listState(model).shortcutsOpen() || listState(model).simpleSettingsOpen() ||
                 listState(model).peopleOpen() || listState(model).personOpen().has_value());
    ASSERT_TRUE(coreState(model).toast().has_value());
    EXPECT_EQ(coreState(model).toast()->text, QStringLiteral("No coding agent is waiting on you"));
    EXPECT_FALSE(coreState(model).toast()->canUndo());
    EXPECT_EQ(shown, 1);
}

TEST_F(Closing, NextAgentKeyGoesRoundTheWaitingAgentsInListOrder) {
    coreState(model).setLoops({rankedCard(QStringLiteral("claude"), LoopSource::claudeCode, 3),
                               rankedCard(QStringLiteral("mail"), LoopSource::gmail, 2),
                               rankedCard(QStringLiteral("codex"), LoopSource::codex, 1)});
    // The order is read from needsYou and not written down, so the test follows whatever ranking
    // the list uses. Testing for anything but gmail is enough here, since the other two cards are
    // both from coding agents.
    QStringList waiting;
    for (const Loop& l : needsYou(model))
        if (l.source != LoopSource::gmail)
            waiting << l.id;
    ASSERT_EQ(waiting.size(), 2);

    QStringList focused;
    // One press more than there are agents: the third has to wrap round to the first. The mail
    // card between them in rank is never focused.
    for (int i = 0; i < 3; ++i) {
        list::nextAgentFromHotKey(model);
        focused << coreState(model).focusedLoopID().value_or(QString());
    }
    EXPECT_EQ(focused, (QStringList{waiting[0], waiting[1], waiting[0]}));
    EXPECT_FALSE(coreState(model).toast().has_value());

    // From a card that is not an agent's: the first waiting card after it,
    // or the first one when none comes after it.
    QStringList listed;
    for (const Loop& l : needsYou(model))
        listed << l.id;
    // Starts with the wrap-round answer and is overwritten only if a waiting card is listed after
    // the mail card. If the list runs claude, mail, codex, the result is codex.
    QString expected = waiting[0];
    for (const QString& id : waiting)
        if (listed.indexOf(id) > listed.indexOf(QStringLiteral("mail"))) {
            expected = id;
            break;
        }
    coreState(model).setFocusedLoopID(QStringLiteral("mail"));
    list::nextAgentFromHotKey(model);
    EXPECT_EQ(coreState(model).focusedLoopID(), expected);
}

TEST_F(Closing, AskKeyStartsAndReleasesTheSharedAsk) {
    AskAnywhere& ask = AskAnywhere::shared();
    // The ask object is shared by the whole process and may have been used before, so the session
    // number is compared with its earlier value and not with a fixed one. Pressing starts one
    // session; releasing ends the hold without starting another.
    const qint64 before = ask.session();
    list::askFromHotKey(model, true);
    EXPECT_TRUE(ask.keysDown());
    EXPECT_EQ(ask.model(), &model);
    EXPECT_EQ(ask.session(), before + 1);
    list::askFromHotKey(model, false);
    EXPECT_FALSE(ask.keysDown());
    EXPECT_EQ(ask.session(), before + 1);
}

// ----------------------------------------------------- read filters

TEST_F(Closing, MessageReferenceFiltersKeepOrder) {
    // Two messages share thread t1, so a filter that matched on the thread would drop too much and
    // be noticed.
    const std::vector<GmailClient::MessageRef> refs{{"m1", "t1"}, {"m2", "t1"}, {"m3", "t2"}, {"m4", "t3"}};
    const auto ids = [](const std::vector<GmailClient::MessageRef>& list) {
        QStringList out;
        for (const GmailClient::MessageRef& r : list)
            out << r.id;
        return out;
    };
    sourcesState(model).processedIDs.insert(QStringLiteral("m2"));
    sourcesState(model).processedIDs.insert(QStringLiteral("t2")); // a thread id is not a message id
    sourcesState(model).processedIDs.insert(QStringLiteral("m4"));
    // m3 stays although its thread t2 is in the set, since only message ids are matched. m2 and m4
    // go, and the rest keep their order.
    EXPECT_EQ(ids(list::unprocessedMessageRefs(model, refs)), (QStringList{"m1", "m3"}));
    // Only m3 is excluded: t1 is a thread id and so spares m1 and m2, and zz matches nothing and
    // is ignored.
    EXPECT_EQ(ids(list::messageRefsOutside(refs, {"m3", "t1", "zz"})), (QStringList{"m1", "m2", "m4"}));
    EXPECT_EQ(ids(list::messageRefsOutside(refs, {})), (QStringList{"m1", "m2", "m3", "m4"}));
}

TEST(NeedsYouSentence, ThreeForms) {
    // One takes the singular for both noun and verb, zero has a sentence of its own, and 1234 is
    // written without a thousands separator.
    const std::pair<qint64, const char*> cases[] = {
        {0, "Nothing needs you right now."},
        {1, "1 thing needs you."},
        {2, "2 things need you."},
        {1234, "1234 things need you."},
    };
    for (const auto& [count, text] : cases)
        EXPECT_EQ(list::needsYouSentence(count), QString::fromLatin1(text)) << count;
}

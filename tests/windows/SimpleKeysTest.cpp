/*
 * Sends key presses to the simple window's key handler and checks both its answer, whether it took
 * the key, and what changed in the model and the window state. A shared fixture builds a model
 * with three open replies and focuses the first, and the tests then vary the focus, what is open,
 * or a send in progress. The loops have to be in the model before the first focus is chosen.
 */
#include "windows/SimpleKeys.h"

#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/Text.h"
#include "ui/ShortcutsSheet.h"

#include <Qt>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// Three replies, the first focused and shown.
struct SimpleKeysWorld : ::testing::Test {
    // Declared ahead of the reference below, since members are initialised in order and the
    // reference binds to what this one owns.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    windows::SimpleKeyWindow window;
    void SetUp() override {
        test::setNow(model, test::local(test::kWednesday, 10, 0));
        // The falling ranks, 0.9, 0.8 and 0.7, put the list in the order a, b, c that the stepping
        // tests count on.
        coreState(model).setLoops(
            {test::rankedReply(q("a"), 0.9), test::rankedReply(q("b"), 0.8), test::rankedReply(q("c"), 0.7)});
        windows::simpleFirstToFocus(model);
    }
    bool press(int key, int modifiers = 0, const QString& text = {}) {
        return windows::simpleWindowKey(model, window, key, modifiers, text, false);
    }
    // Letters go in with key code 0, so the handler can recognise them only by their text.
    bool type(QChar c, int modifiers = 0) { return press(0, modifiers, QString(c)); }
    QString focused() const { return coreState(model).focusedLoopID().value_or(QString()); }
    // Counts loops still open, so an action key that wrongly got through would show as a lower
    // number.
    int openCount() const {
        return int(std::ranges::count_if(coreState(model).loops(),
                                         [](const Loop& l) { return l.status == Loop::Status::open; }));
    }
};

TEST_F(SimpleKeysWorld, ArrowsAndLettersStepAndHoldAtTheEnds) {
    ASSERT_EQ(focused(), q("a"));
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(focused(), q("b"));
    EXPECT_TRUE(type(u'j'));
    EXPECT_EQ(focused(), q("c"));
    EXPECT_TRUE(type(u'j'));
    // At the last item the key is still taken, but the focus stays on "c" instead of wrapping
    // round to "a".
    EXPECT_EQ(focused(), q("c"));
    EXPECT_TRUE(type(u'k'));
    EXPECT_TRUE(press(Qt::Key_Up));
    // From "c", k goes to "b" and the first Up to "a"; this second Up holds there.
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(focused(), q("a"));
}

TEST_F(SimpleKeysWorld, KeysOverFieldsPagesSettingsAndModifiers) {
    struct Case {
        const char* what;
        int key;
        int modifiers;
        const char* text;
        bool textFocused, pageOpen, settingsOpen;
        bool handled;
    };
    const int ctrl = Qt::ControlModifier;
    const std::vector<Case> cases{
        {"down", Qt::Key_Down, 0, "", false, false, false, true},
        {"down in a field", Qt::Key_Down, 0, "", true, false, false, false},
        {"j with a page open", 0, 0, "j", false, true, false, false},
        {"j with settings open", 0, 0, "j", false, false, true, false},
        {"ctrl+j", 0, ctrl, "j", false, false, false, false},
        {"shift+return", Qt::Key_Return, Qt::ShiftModifier, "", false, false, false, false},
        {"ctrl+return", Qt::Key_Return, ctrl, "", false, false, false, false},
        {"return in a field", Qt::Key_Return, 0, "", true, false, false, false},
        {"ctrl+k in a field stays the field's", Qt::Key_K, ctrl, "", true, false, false, false},
        {"ctrl+y with a page open", Qt::Key_Y, ctrl, "", false, true, false, true},
        {"ctrl+k with a page open", Qt::Key_K, ctrl, "", false, true, false, true},
        {"a letter the window does not use", 0, 0, "q", false, false, false, false},
    };
    for (const Case& c : cases) {
        // Run again for every row because a handled key, such as Down in the first one, can move
        // the focus.
        SetUp();
        listState(model).setHistoryOpen(c.pageOpen);
        listState(model).setPaletteOpen(false);
        listState(model).setSimpleSettingsOpen(c.settingsOpen);
        // The window is reset before the field flag is set, as the other order would wipe the
        // flag.
        window = {};
        window.textFocused = c.textFocused;
        EXPECT_EQ(press(c.key, c.modifiers, QString::fromLatin1(c.text)), c.handled) << c.what;
    }
}

TEST_F(SimpleKeysWorld, QuestionMarkWithShiftOpensTheSheet) {
    EXPECT_TRUE(type(u'?', Qt::ShiftModifier));
    EXPECT_TRUE(window.showsShortcuts);
    // Pins the size of the shortcut list, so adding or removing an entry means changing this
    // number too.
    EXPECT_EQ(simpleLookShortcuts().size(), 14u);
}

TEST_F(SimpleKeysWorld, TypingInAFieldChangesNothing) {
    window.textFocused = true;
    // Every letter has to come back unhandled, as a taken one would never reach the field being
    // typed in.
    for (QChar c : q("jkesdxalcw1"))
        EXPECT_FALSE(type(c)) << QString(c).toStdString();
    EXPECT_EQ(focused(), q("a"));
    EXPECT_EQ(openCount(), 3);
    EXPECT_EQ(window.laterAsked, 0);
    EXPECT_FALSE(coreState(model).editingLoopID());
}

TEST_F(SimpleKeysWorld, SAsksForTheLaterPickerUnlessTheItemIsShown) {
    // Focused and shown: the key opens the item again, nothing more.
    EXPECT_TRUE(type(u's'));
    EXPECT_EQ(window.laterAsked, 0);
    // Clears only the shown item. "a" keeps the focus, so the next s has something to ask about.
    listState(model).setShownLoopID(std::nullopt);
    EXPECT_TRUE(type(u's'));
    EXPECT_EQ(window.laterAsked, 1);
    EXPECT_EQ(openCount(), 3);
}

TEST_F(SimpleKeysWorld, AHeldSendSwallowsActionsUntilDownLetsItGo) {
    // "a" is being sent; the focus moved on to "b".
    std::vector<Loop> loops = coreState(model).loops();
    loops[0].status = Loop::Status::sending;
    coreState(model).setLoops(loops);
    coreState(model).setFocusedLoopID(q("b"));
    // Called by hand with the old and new focus. Leaving "a" while it is sending is what sets the
    // held send.
    windows::followFocusForHeldSend(model, window, q("a"), q("b"));
    ASSERT_TRUE(window.heldSend);
    ASSERT_TRUE(shell::heldLoop(model, window.heldSend));

    EXPECT_TRUE(type(u'd')); // swallowed
    EXPECT_TRUE(press(Qt::Key_Return)); // swallowed
    // Only "b" and "c" count as open, since "a" is sending. A d or Return that got through to "b"
    // could have lowered this.
    EXPECT_EQ(openCount(), 2);
    EXPECT_TRUE(type(u's'));
    EXPECT_EQ(window.laterAsked, 0);

    EXPECT_TRUE(press(Qt::Key_Down)); // lets the held send go; the focus stays
    EXPECT_FALSE(window.heldSend);
    EXPECT_EQ(focused(), q("b"));
    // With nothing held any more, the same key steps as usual, from "b" to "c".
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(focused(), q("c"));
}

} // namespace
} // namespace brx

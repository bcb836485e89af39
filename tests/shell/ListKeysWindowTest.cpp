// The list's keys in the real main window, pressed as keys only: the arrows
// and J and K move the focus, S puts the focused card off (beside a wide list
// it opens the item panel's Later picker), Ctrl+Z takes it back, and keys
// that have nothing to do leave every card as it was.
#include "shell/WindowRegistry.h"

#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/Toast.h"
#include "shell/MainWindowState.h"
#include "state/Preferences.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/LoopFixtures.h"

#include <QKeySequence>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace brx {
namespace {

const QString kFirst = QStringLiteral("gmail:1");
const QString kSecond = QStringLiteral("gmail:2");

// The main window over two open replies, the first focused, with the day's
// plan begun. `previousItemView`: the user chose the previous item view, so
// no item panel shows beside the list; a new user's wide window has one.
class ListKeysWindow : public test::MainWindowTest {
  protected:
    void open(bool previousItemView) {
        test::useFullLook(model, previousItemView);
        // A reply from no one the list can name: its toast names no one.
        Loop first = test::rankedReply(kFirst, 0.9);
        first.counterpart.clear();
        first.counterpartEmail.reset();
        addLoop(model, first);
        addLoop(model, test::rankedReply(kSecond, 0.5));
        markPlanStarted(model);
        coreState(model).setFocusedLoopID(kFirst);
        ASSERT_TRUE(MainWindowTest::open());
        ASSERT_EQ(state->itemPanel(), !previousItemView);
        ASSERT_EQ(shown(), (std::vector<QString>{kFirst, kSecond}));
    }
    static void settle() { test::settleWindow(); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window, k, modifiers);
        settle();
    }
    // J, K, Down and Up walk the two cards.
    void walk() {
        const std::pair<Qt::Key, QString> steps[] = {{Qt::Key_J, kSecond},
                                                     {Qt::Key_J, kSecond},
                                                     {Qt::Key_K, kFirst},
                                                     {Qt::Key_Down, kSecond},
                                                     {Qt::Key_Up, kFirst}};
        for (const auto& [k, to] : steps) {
            key(k);
            EXPECT_EQ(focused(), to) << QKeySequence(k).toString().toStdString();
        }
    }
    std::vector<QString> shown() { return test::ids(listLoops(model)); }
    QString focused() const { return coreState(model).focusedLoopID().value_or(QString()); }
    std::vector<Loop> loops() const { return coreState(model).loops(); }
};

TEST_F(ListKeysWindow, SPutsTheFocusedCardOffAndCtrlZBringsItBack) {
    open(/*previousItemView=*/true);
    key(Qt::Key_S);
    EXPECT_EQ(shown(), std::vector<QString>{kSecond});
    ASSERT_TRUE(coreState(model).toast());
    EXPECT_TRUE(coreState(model).toast()->text.startsWith(u"Later: back at "))
        << coreState(model).toast()->text.toStdString();
    EXPECT_EQ(coreState(model).toast()->undo ? coreState(model).toast()->undo->id : QString(), kFirst);

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(), (std::vector<QString>{kFirst, kSecond}));
    EXPECT_FALSE(findLoop(model, kFirst)->snoozedUntil);
}

TEST_F(ListKeysWindow, BesideTheItemPanelSOpensItsLaterPicker) {
    open(/*previousItemView=*/false);
    walk();
    key(Qt::Key_S);
    EXPECT_EQ(state->laterAsked(), 1);
    EXPECT_TRUE(state->itemBody()->laterOpen());
    EXPECT_EQ(shown(), (std::vector<QString>{kFirst, kSecond})) << "nothing is put off before a choice";
    EXPECT_FALSE(coreState(model).toast());
    state->itemBody()->closeLater();
    // Done needs no picker: the card closes.
    key(Qt::Key_D);
    EXPECT_EQ(findLoop(model, kFirst)->status, Loop::Status::done);
}

TEST_F(ListKeysWindow, ArrowsAndJKMoveTheFocus) {
    open(/*previousItemView=*/true);
    walk();
}

// Beside the item panel (true) or without it.
class ListKeysWithNothingToDo : public ListKeysWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(ListKeysWithNothingToDo, ChangeNothing) {
    open(/*previousItemView=*/!GetParam());
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Run before the key.
        std::function<void(AppModel&)> before;
        // The text the key types, when not its own letter.
        QString text = {};
    };
    const Case cases[] = {
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, {}},
        {"Alt+S", Qt::Key_S, Qt::AltModifier, {}},
        {"Meta+D", Qt::Key_D, Qt::MetaModifier, {}},
        {"Shift+S types S, no key", Qt::Key_S, Qt::ShiftModifier, {}, QStringLiteral("S")},
        {"Q is no list key", Qt::Key_Q, Qt::NoModifier, {}},
        {"D on a closed card", Qt::Key_D, Qt::NoModifier,
         [](AppModel& m) { changeLoop(m, kFirst, [](Loop& l) { l.status = Loop::Status::done; }); }},
        {"S while a draft is being edited", Qt::Key_S, Qt::NoModifier,
         [](AppModel& m) { coreState(m).setEditingLoopID(kSecond); }},
        {"S while the list is typed in", Qt::Key_S, Qt::NoModifier,
         [](AppModel& m) { listState(m).setTypingInList(true); }},
        {"J while a page is open", Qt::Key_J, Qt::NoModifier,
         [](AppModel& m) { listState(m).setHistoryOpen(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) c.before(model);
        settle();
        const std::vector<Loop> before = loops();
        const std::optional<QString> focus = coreState(model).focusedLoopID();
        if (c.text.isEmpty()) {
            key(c.key, c.modifiers);
        } else {
            QTest::sendKeyEvent(QTest::Press, window, c.key, c.text, c.modifiers);
            QTest::sendKeyEvent(QTest::Release, window, c.key, c.text, c.modifiers);
            settle();
        }
        EXPECT_EQ(loops(), before);
        EXPECT_EQ(coreState(model).focusedLoopID(), focus);
        EXPECT_FALSE(coreState(model).toast());
        EXPECT_EQ(state->laterAsked(), 0);
        // Back to the two open cards, the first focused, nothing open.
        coreState(model).setEditingLoopID(std::nullopt);
        listState(model).setTypingInList(false);
        listState(model).setHistoryOpen(false);
        changeLoop(model, kFirst, [](Loop& l) { l.status = Loop::Status::open; });
        coreState(model).setFocusedLoopID(kFirst);
        coreState(model).setToast(std::nullopt);
        settle();
    }
}

// The simple window carries its own keys: the list window's menu keys stand
// down however often the window gains and loses the focus.
TEST_F(ListKeysWindow, InTheSimpleLookTheMenuKeysStandDown) {
    test::useFullLook(model);
    coreState(model).mutatePrefs([](Preferences& p) { p.simpleWindow = true; });
    addLoop(model, test::rankedReply(kFirst, 0.9));
    coreState(model).setFocusedLoopID(kFirst);
    ASSERT_TRUE(MainWindowTest::open());
    ASSERT_EQ(state->look(), shell::MainWindowState::Simple);
    for (int round = 0; round < 3; ++round) {
        EXPECT_FALSE(listState(model).menu().windowKey) << round;
        QWindow other;
        other.show();
        other.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        settle();
        other.hide();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
    }
    EXPECT_FALSE(listState(model).menu().windowKey);
}

INSTANTIATE_TEST_SUITE_P(Panels, ListKeysWithNothingToDo, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ItemPanel" : "RestingRow"; });

} // namespace
} // namespace brx

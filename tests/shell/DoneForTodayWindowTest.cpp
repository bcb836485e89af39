// The done-for-today sheet in the real main window: it takes the keyboard
// when it comes up; Return closes the day, Escape puts the sheet away, and
// the closed-day line's Undo brings every card back.

#include "day/DoneForTodayView.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "shell/MainWindowState.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Undone.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

class DoneForTodayWindow : public test::MainWindowTest {
  protected:
    void SetUp() override {
        test::useFullLook(model, /*previousItemView=*/true);
        addLoop(model, test::rankedReply(QStringLiteral("gmail:1"), 0.9));
        addLoop(model, test::rankedReply(QStringLiteral("gmail:2"), 0.5));
        markPlanStarted(model);
        ASSERT_TRUE(open());
        before = test::cardsAsStored(model);
        dayState(model).setDoneForTodayShown(true);
        test::settleWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const QQuickItem* focus = window->activeFocusItem();
            return focus && focus->objectName() == QStringLiteral("doneForTodaySheet");
        }));
    }
    void key(Qt::Key k) {
        QTest::sendKeyEvent(QTest::KeyAction::Click, window, k, QChar(), Qt::NoModifier);
        test::settleWindow();
    }
    std::vector<Loop> before;
};

TEST_F(DoneForTodayWindow, ReturnClosesTheDayAndUndoBringsEveryCardBack) {
    ASSERT_TRUE(state->doneForToday()->sheetShown());
    key(Qt::Key_Return);
    ASSERT_TRUE(dayState(model).dayClosed().has_value());
    EXPECT_FALSE(dayState(model).doneForTodayShown());
    EXPECT_NE(test::cardsAsStored(model), before);

    // The line shows once the close's toast has gone.
    test::setNow(model, coreState(model).exactNow + 6);
    test::settleWindow();
    ASSERT_TRUE(state->doneForToday()->lineShown());
    state->doneForToday()->undo();
    EXPECT_EQ(test::cardsAsStored(model), before);
    EXPECT_FALSE(dayState(model).dayClosed().has_value());
}

TEST_F(DoneForTodayWindow, EscapePutsTheSheetAwayWithoutClosing) {
    key(Qt::Key_Escape);
    EXPECT_FALSE(dayState(model).doneForTodayShown());
    EXPECT_FALSE(dayState(model).dayClosed().has_value());
    EXPECT_EQ(test::cardsAsStored(model), before);
}

} // namespace
} // namespace brx

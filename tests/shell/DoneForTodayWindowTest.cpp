// The done-for-today sheet in the real main window: it takes the keyboard
// when it comes up; Return closes the day, Escape puts the sheet away, and
// the closed-day line's Undo brings every card back. The sheet comes and
// goes with a slide from the bottom edge, its whole height.

#include "day/DoneForTodayView.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "shell/MainWindowState.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/EdgeTravel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Undone.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cmath>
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

TEST_F(DoneForTodayWindow, TheSheetSlidesFromTheBottomEdgeAsItComesAndGoes) {
    QQuickItem* sheet = window->activeFocusItem();
    ASSERT_TRUE(sheet);
    // It has come in and stands in its place.
    const double top = state->doneForToday()->layout().value(QStringLiteral("sheetTop")).toDouble();
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(sheet->y() - top) < 0.5; }, 4000));
    const test::Travel going = test::travelOf(
        sheet, [&] { QTest::sendKeyEvent(QTest::KeyAction::Click, window, Qt::Key_Escape, QChar(), Qt::NoModifier); },
        test::Rest::before, {.ms = 4000});
    EXPECT_FALSE(dayState(model).doneForTodayShown());
    ASSERT_GT(going.size.height(), 100);
    EXPECT_GE(going.farthest.y(), test::kSeenShare * going.size.height());
    const test::Travel coming =
        test::travelOf(sheet, [&] { dayState(model).setDoneForTodayShown(true); }, test::Rest::after, {.ms = 4000});
    EXPECT_GE(coming.farthest.y(), test::kSeenShare * coming.size.height());
}

} // namespace
} // namespace brx

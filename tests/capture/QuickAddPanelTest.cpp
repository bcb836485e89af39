// The quick-add panel as a window (offscreen): one at a time and new each
// time, its place on the screen, its height fitted to the view, and what
// hides it.

#include "capture/QuickAddPanel.h"
#include "capture/QuickAddView.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace brx::quick_add_panel_test {
namespace {

using capture::QuickAddPanel;

// The panel is reached through static functions, so the current panel and its model are shared by
// all tests in the process. The fixture sets the model before each test and clears both
// afterwards.
struct QuickAddPanelTest : ::testing::Test {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    QuickAddPanelTest() { QuickAddPanel::setModel(&model); }
    ~QuickAddPanelTest() override {
        QuickAddPanel::close();
        QuickAddPanel::setModel(nullptr);
        // A closed panel is deleted later, through the event queue. Flushing that here, in the
        // destructor's body, destroys it while the model member still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(QuickAddPanelTest, OneAtATimeAndNewEachShowing) {
    // Without a model there is nothing to show, and show() must leave no panel behind.
    QuickAddPanel::setModel(nullptr);
    QuickAddPanel::show();
    EXPECT_FALSE(QuickAddPanel::current());
    QuickAddPanel::setModel(&model);

    QuickAddPanel::toggle();
    QuickAddPanel* first = QuickAddPanel::current();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->width(), 560);
    EXPECT_EQ(first->title(), QStringLiteral("Quick add"));
    EXPECT_TRUE(first->flags().testFlag(Qt::FramelessWindowHint));
    ASSERT_TRUE(first->rootObject());
    // Typed text that the next panel must not inherit; its query is checked to be empty further
    // down.
    first->view().setQuery(QStringLiteral("call the bank"));
    // A QPointer turns null when its object is deleted, so it can tell later whether the hidden
    // panel is still alive.
    const QPointer<QuickAddPanel> old(first);

    QuickAddPanel::show(); // changes nothing
    EXPECT_EQ(QuickAddPanel::current(), first);
    QuickAddPanel::toggle();
    EXPECT_FALSE(QuickAddPanel::current());
    QuickAddPanel::show();
    ASSERT_TRUE(QuickAddPanel::current());
    EXPECT_EQ(QuickAddPanel::current()->view().query(), QString());
    // The old view's close, once its panel was hidden, hides nothing.
    ASSERT_TRUE(old);
    // The old view outlives its panel's closing for a while. Its escape must not reach the panel
    // that has since taken its place.
    old->view().escape();
    EXPECT_TRUE(QuickAddPanel::current());
}

TEST_F(QuickAddPanelTest, PlacedCentredWithItsTop22PercentDownTheFreeArea) {
    // The panel is 560 wide, so x is (1920 - 560) / 2 = 680, and y is 22 percent of 1000.
    EXPECT_EQ(QuickAddPanel::placeOn(QRect(0, 0, 1920, 1000)), QPoint(680, 220));
    // A second screen to the right, with a panel of its own at the top.
    EXPECT_EQ(QuickAddPanel::placeOn(QRect(1920, 30, 1280, 770)), QPoint(2280, 199));
}

TEST_F(QuickAddPanelTest, FitsItsHeightKeepingItsTop) {
    QuickAddPanel::show();
    QuickAddPanel* panel = QuickAddPanel::current();
    ASSERT_TRUE(panel);
    const int top = panel->y();
    QuickAddPanel::fit(120);
    EXPECT_EQ(panel->height(), 120);
    // Zero and negative heights can't be fitted, and 120.4 comes to the 120 the panel already has.
    for (double ignored : {0.0, -5.0, 120.4}) {
        QuickAddPanel::fit(ignored);
        EXPECT_EQ(panel->height(), 120);
    }
    EXPECT_EQ(panel->y(), top);
}

TEST_F(QuickAddPanelTest, EscapeAndLeavingAfterBeingActiveHideIt) {
    QuickAddPanel::show();
    QuickAddPanel* panel = QuickAddPanel::current();
    ASSERT_TRUE(panel);
    // Keyboard focus inside a window counts only once the window is active, so this wait comes
    // before asking for the focused item.
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    QQuickItem* field = panel->activeFocusItem();
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->inherits("QQuickTextInput"));
    QTest::sendKeyEvent(QTest::Press, panel, Qt::Key_Escape, QString(), Qt::NoModifier);
    EXPECT_FALSE(QuickAddPanel::current());

    QuickAddPanel::show();
    // Fetched again, because the earlier pointer belongs to the panel that Escape has just closed.
    panel = QuickAddPanel::current();
    // The panel must have been active first; only then does losing activation to the other window
    // count as leaving it.
    ASSERT_TRUE(panel && QTest::qWaitForWindowActive(panel));
    QWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The change of active window arrives as an event, so the hiding is waited for and not
    // expected at once.
    EXPECT_TRUE(test::spinUntil([] { return !QuickAddPanel::current(); }));
}

} // namespace
} // namespace brx::quick_add_panel_test

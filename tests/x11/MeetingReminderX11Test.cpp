// The meeting reminder's window on a real X server with a window manager
// (openbox, run by tests/run-with-xvfb.sh --window-manager): it shows in the
// top-right corner on every desktop without taking the keyboard from the
// window the user was typing in.
#include "foundation/Clock.h"
#include "meetings/MeetingRecorder.h"
#include "meetings/MeetingReminder.h"
#include "platform/X11FloatingPanel.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/ModelEnv.h"
#include "tests/x11/AppWindowsX11.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace brx {
namespace {

struct MeetingReminderX11 : test::AppWindowsX11 {};

TEST_F(MeetingReminderX11, ACallPromptShowsStickyInTheCornerAndLeavesTheKeyboardWhereItWas) {
    if (QGuiApplication::platformName() != u"xcb") {
        GTEST_SKIP() << "needs Qt on the X server: runs as CTest's x11-window-manager";
    }
    QWindow other;
    other.resize(200, 100);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    meetings::MeetingRecorder recorder;
    meetings::MeetingReminder reminder;
    reminder.start(model, Clock::system(), recorder, {});
    reminder.offerCall(std::nullopt);
    QQuickView* panel = reminder.panelWindow();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(test::pumpUntil([&] { return panel->isExposed(); }));
    EXPECT_TRUE(panel->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(test::pumpUntil([&] { return isOnEveryDesktop(*panel); })) << "the panel shows on every desktop";
    QTest::qWait(200);
    EXPECT_TRUE(other.isActive()) << "the panel never takes the keyboard";
    const QRect frame = panel->screen()->availableGeometry();
    EXPECT_GT(panel->x() + panel->width(), frame.right() - 40);
    EXPECT_LT(panel->y(), frame.top() + 40);
    // The row grows (its time words change as the minutes pass): the panel
    // keeps its right edge in the corner.
    const int rightEdge = panel->x() + panel->width();
    const int wider = panel->width() + 60;
    panel->rootObject()->setImplicitWidth(wider);
    EXPECT_TRUE(test::pumpUntil([&] { return panel->width() == wider; })) << panel->width();
    EXPECT_TRUE(test::pumpUntil([&] { return panel->x() + panel->width() == rightEdge; }))
        << "right edge " << panel->x() + panel->width() << ", was " << rightEdge;

    reminder.notNow();
    EXPECT_TRUE(test::pumpUntil([&] { return !panel->isVisible(); }));
}

} // namespace
} // namespace brx

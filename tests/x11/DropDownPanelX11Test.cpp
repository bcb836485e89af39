// The tray's drop-down on a real X server: shown, it is the active window
// and its list has the keyboard, so a J typed on the display moves the
// focus down the list; leaving it for another window counts as a look at
// the list, and the panel goes. Its list is made when it first shows.
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "panel/PanelView.h"
#include "shell/DropDownPanel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"
#include "tests/x11/AppWindowsX11.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <optional>

namespace brx {
namespace {

using DropDownPanelX11 = test::AppWindowsX11;

TEST_F(DropDownPanelX11, TakesTheKeyboardWhenShownAndLeavingItIsALook) {
    test::ServedModel served(&secrets, home() + QStringLiteral("/data"));
    AppModel& model = *served.model;
    addLoop(model, test::rankedReply(QStringLiteral("gmail:1"), 0.9));
    addLoop(model, test::rankedReply(QStringLiteral("gmail:2"), 0.5));
    markPlanStarted(model);
    coreState(model).setFocusedLoopID(QStringLiteral("gmail:1"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    shell::DropDownPanel panel(model, &engine);
    // Its list is made for the panel's first showing, not before.
    EXPECT_TRUE(panel.findChildren<PanelViewModel*>().isEmpty());

    panel.showBeside(QRect(20, 20, 1, 1));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel.rootObject());
    EXPECT_TRUE(panel.rootObject()->hasActiveFocus());
    EXPECT_TRUE(panel.panel().windowActive());

    press(XK_j, true);
    press(XK_j, false);
    EXPECT_TRUE(test::pumpUntil([&] { return coreState(model).focusedLoopID() == QStringLiteral("gmail:2"); }))
        << "J moves the focus down the list";

    QWindow other;
    other.resize(200, 100);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(test::pumpUntil([&] { return !panel.isVisible(); }));
    EXPECT_EQ(dayState(model).lastLookedAt(), coreState(model).exactNow);
}

} // namespace
} // namespace brx

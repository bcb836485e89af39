// The quick-add key on a real X server with a window manager (openbox, run
// by tests/run-with-xvfb.sh --window-manager): Ctrl+Alt+N, pressed while another
// window is in front, opens the panel with the keyboard in its field, and
// Escape closes it.
#include "capture/QuickAddPanel.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/ModelEnv.h"
#include "tests/x11/AppWindowsX11.h"
#include "ui/GlobalHotKey.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace brx {
namespace {

struct QuickAddPanelX11 : test::AppWindowsX11 {
    // Whether a window manager says it runs (_NET_SUPPORTING_WM_CHECK on
    // the root window).
    bool managerRuns() {
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                              &type, &format, &items, &after, &data);
        if (data)
            XFree(data);
        return status == Success && items == 1;
    }
};

TEST_F(QuickAddPanelX11, TheKeyOpensThePanelWithTheFieldFocusedAndEscapeClosesIt) {
    // Qt reads what the window manager supports as it connects: the manager
    // runs from before the program starts.
    if (!managerRuns())
        GTEST_SKIP() << "needs a window manager: runs as CTest's x11-window-manager";

    // Another window is in front when the key is pressed.
    struct TypedInto : QWindow {
        int keysUp = 0;
        void keyReleaseEvent(QKeyEvent*) override { ++keysUp; }
    } other;
    other.resize(200, 100);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The user was just typing there.
    press(XK_a, true);
    press(XK_a, false);
    ASSERT_TRUE(test::pumpUntil([&] { return other.keysUp > 0; })) << "the other window never got the key";

    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    capture::QuickAddPanel::setModel(&model);
    GlobalHotKey keys;
    ASSERT_TRUE(keys.useX11());
    keys.onAdd = [](unsigned long eventTime) { capture::QuickAddPanel::toggle(eventTime); };
    keys.registerKeys();
    ASSERT_TRUE(keys.isRegistered(GlobalHotKey::add));

    press(XK_Control_L, true);
    press(XK_Alt_L, true);
    press(XK_n, true);
    press(XK_n, false);
    press(XK_Alt_L, false);
    press(XK_Control_L, false);
    ASSERT_TRUE(test::pumpUntil([] { return capture::QuickAddPanel::current() != nullptr; }));
    capture::QuickAddPanel* panel = capture::QuickAddPanel::current();
    ASSERT_TRUE(test::pumpUntil([&] { return panel->isActive(); }));
    ASSERT_TRUE(panel->activeFocusItem());
    EXPECT_TRUE(panel->activeFocusItem()->inherits("QQuickTextInput"));
    EXPECT_EQ(panel->width(), 560);

    press(XK_Escape, true);
    press(XK_Escape, false);
    EXPECT_TRUE(test::pumpUntil([] { return !capture::QuickAddPanel::current(); }));

    keys.unregisterKeys();
    capture::QuickAddPanel::setModel(nullptr);
}

} // namespace
} // namespace brx

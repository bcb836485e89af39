// The meeting reminder's window on a real X server with a window manager
// (openbox, run by tests/run-with-xvfb.sh --window-manager): it shows in the
// top-right corner on every desktop without taking the keyboard from the
// window the user was typing in.
#include "foundation/Clock.h"
#include "meetings/MeetingRecorder.h"
#include "meetings/MeetingReminder.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/ModelEnv.h"
#include "tests/x11/AppWindowsX11.h"

#include <QGuiApplication>
#include <QQuickView>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

struct MeetingReminderX11 : test::AppWindowsX11 {
    std::vector<Atom> states(unsigned long window) {
        const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<Atom> found;
        if (XGetWindowProperty(display, window, state, 0, 16, False, XA_ATOM, &type, &format, &items, &after,
                               &data) == Success &&
            data) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            found.assign(atoms, atoms + items);
        }
        if (data)
            XFree(data);
        return found;
    }
};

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
    QTRY_VERIFY(panel->isExposed());
    EXPECT_TRUE(panel->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    const Atom sticky = XInternAtom(display, "_NET_WM_STATE_STICKY", False);
    const auto isSticky = [&] {
        const std::vector<Atom> held = states(panel->winId());
        return std::ranges::find(held, sticky) != held.end();
    };
    QTRY_VERIFY(isSticky());
    QTest::qWait(200);
    EXPECT_TRUE(other.isActive()) << "the panel never takes the keyboard";
    const QRect frame = panel->screen()->availableGeometry();
    EXPECT_GT(panel->x() + panel->width(), frame.right() - 40);
    EXPECT_LT(panel->y(), frame.top() + 40);

    reminder.notNow();
    QTRY_VERIFY(!panel->isVisible());
}

} // namespace
} // namespace brx

// The global hot keys against a real X server: keys pressed with XTest reach
// the app whichever window has the focus. Runs only on the throwaway Xvfb
// display that tests/run-with-xvfb.sh starts (CTest runs it that way).
#include "ui/GlobalHotKey.h"

#include "platform/X11HotKeys.h"
#include "ui/ShowMainWindow.h"
#include "tests/support/Async.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/support/X11FastRepeat.h"

#include <thread>
#include <vector>

using namespace brx;
using namespace std::chrono_literals;

namespace {

using test::spinUntil;

// Runs the Qt event loop for a fixed time. It serves checks that nothing more arrives, where there
// is no condition to wait for.
void pumpFor(int ms) { QTest::qWait(ms); }

// The fixture presses keys over its own X connection while GlobalHotKey takes them for the app, so
// a press travels through the server as a real one would. A test may change the actions set here,
// then calls registerKeys, sends chords and runs the event loop until the action shows.
class GlobalHotKeyX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("BRENVIX_XVFB_TEST") || qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "presses keys: runs only under tests/run-with-xvfb.sh";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "no X server on DISPLAY";
        int a, b, c, d;
        // The four results are not used; the call just makes sure that the server has XTest.
        ASSERT_TRUE(XTestQueryExtension(display, &a, &b, &c, &d));
        ASSERT_TRUE(keys.useX11());
        // Keys are taken only for an action.
        keys.onAdd = [](unsigned long) {};
        keys.onNextAgent = [] {};
    }
    void TearDown() override {
        // This is reached after a skip too, when useX11 was not called and display is null.
        keys.unregisterKeys();
        pumpFor(20);
        if (display)
            XCloseDisplay(display);
    }

    void press(KeySym sym, bool down) {
        const KeyCode k = XKeysymToKeycode(display, sym);
        // A keysym that is not on the keyboard gives keycode 0. A failed ASSERT leaves press
        // alone, so the calling chord or test still goes on.
        ASSERT_NE(k, 0) << "no key for keysym " << sym;
        XTestFakeKeyEvent(display, k, down ? True : False, CurrentTime);
        XSync(display, False);
    }
    // Ctrl+Alt+`sym` pressed and let go.
    void chord(KeySym sym) {
        // The modifiers go down first, because a key grab is matched against the modifiers held at
        // the moment the key is pressed.
        press(XK_Control_L, true);
        press(XK_Alt_L, true);
        press(sym, true);
        press(sym, false);
        press(XK_Alt_L, false);
        press(XK_Control_L, false);
    }

    Display* display = nullptr;
    GlobalHotKey keys;
};

TEST_F(GlobalHotKeyX11, CtrlAltSpaceTogglesTheMainWindow) {
    QWindow window;
    window.setObjectName(QStringLiteral("main"));
    window.resize(200, 100);
    setKeptOpenWindow([&](const QString& id) {
        if (id == QLatin1String("main")) {
            window.show();
            window.requestActivate();
        }
    });
    window.show();
    window.requestActivate();
    // The chord is sent once the window is active, so the first toggle starts from a window in
    // front and is expected to hide it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    keys.registerKeys();
    ASSERT_TRUE(keys.isRegistered(GlobalHotKey::show));
    EXPECT_TRUE(keys.isRegistered(GlobalHotKey::add));
    EXPECT_TRUE(keys.isRegistered(GlobalHotKey::nextAgent));

    chord(XK_space);
    EXPECT_TRUE(spinUntil([&] { return !window.isVisible(); }));

    // Caps Lock on: the key still works.
    press(XK_Caps_Lock, true);
    press(XK_Caps_Lock, false);
    chord(XK_space);
    EXPECT_TRUE(spinUntil([&] { return window.isVisible(); }));
    // The lock state is kept by the server and would carry over into the following chords and
    // tests.
    press(XK_Caps_Lock, true);
    press(XK_Caps_Lock, false);

    // Practising: the key only tells the practice.
    int practised = 0;
    keys.postPractice = [&] { ++practised; };
    keys.isPractising = true;
    chord(XK_space);
    EXPECT_TRUE(spinUntil([&] { return practised == 1; }));
    // The window was visible before the chord, so a toggle alongside the practice call would have
    // hidden it.
    EXPECT_TRUE(window.isVisible());
    // The callback refers to the local window, so it is removed before that window goes out of
    // scope.
    setKeptOpenWindow({});
}


TEST_F(GlobalHotKeyX11, HoldingCtrlAltAGivesOnePressAndOneRelease) {
    std::vector<bool> asks;
    int adds = 0;
    keys.onAsk = [&](bool down) { asks.push_back(down); };
    keys.onAdd = [&](unsigned long) { ++adds; };
    keys.registerKeys();
    // The ask key is switched on by a call of its own, after registerKeys has taken the others.
    keys.setAskKey(true);
    ASSERT_TRUE(keys.isRegistered(GlobalHotKey::ask));

    test::FastRepeat repeat(display);
    press(XK_Control_L, true);
    press(XK_Alt_L, true);
    press(XK_a, true);
    // At 20 ms each, 400 ms has room for up to 20 repeats. X normally reports a repeat as a
    // release and a press, so unfiltered repeats would fill asks with alternating values.
    pumpFor(400); // many repeats at 20 ms
    press(XK_a, false);
    press(XK_Alt_L, false);
    press(XK_Control_L, false);
    // Waiting for at least two lets surplus entries show. The short wait after it catches late
    // ones, and then the exact list is compared.
    EXPECT_TRUE(spinUntil([&] { return asks.size() >= 2; }));
    pumpFor(50);
    EXPECT_EQ(asks, (std::vector<bool>{true, false}));

    // The other keys act on the press only.
    chord(XK_n);
    EXPECT_TRUE(spinUntil([&] { return adds == 1; }));
    pumpFor(50);
    EXPECT_EQ(adds, 1);
}

int probeError = 0;
// Xlib takes a plain function pointer here, so the error code goes into a global. Returning lets
// the test continue, where the default handler would exit.
int onProbeError(Display*, XErrorEvent* e) {
    probeError = e->error_code;
    return 0;
}

TEST_F(GlobalHotKeyX11, AKeyAnotherApplicationHoldsStaysUnregistered) {
    // Another client holds Ctrl+Alt+N.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window root = DefaultRootWindow(other);
    const KeyCode n = XKeysymToKeycode(other, XK_n);
    XGrabKey(other, n, ControlMask | Mod1Mask, root, False, GrabModeAsync, GrabModeAsync);
    // The other client's grab must be in place at the server before registerKeys asks for the same
    // key.
    XSync(other, False);

    keys.registerKeys();
    // One refused key must not cost the app the others: show and nextAgent are still taken.
    EXPECT_TRUE(keys.isRegistered(GlobalHotKey::show));
    EXPECT_FALSE(keys.isRegistered(GlobalHotKey::add));
    EXPECT_TRUE(keys.isRegistered(GlobalHotKey::nextAgent));

    // Letting go gives the keys back to the server: another client can take
    // Ctrl+Alt+Space now.
    keys.unregisterKeys();
    probeError = 0;
    XErrorHandler old = XSetErrorHandler(onProbeError);
    const KeyCode space = XKeysymToKeycode(other, XK_space);
    XGrabKey(other, space, ControlMask | Mod1Mask, root, False, GrabModeAsync, GrabModeAsync);
    // Errors arrive asynchronously, so this sync has to come before the old handler is put back. A
    // key still held by the app would give BadAccess here, and probeError would not stay 0.
    XSync(other, False);
    XSetErrorHandler(old);
    EXPECT_EQ(probeError, 0);
    XCloseDisplay(other);
}

TEST_F(GlobalHotKeyX11, AKeyWithoutItsActionIsLeftToOtherApplications) {
    // SetUp has set an action, so it is emptied before registerKeys decides which keys to take.
    keys.onAdd = {}; // no quick-add panel
    keys.registerKeys();
    EXPECT_TRUE(keys.isRegistered(GlobalHotKey::show));
    EXPECT_FALSE(keys.isRegistered(GlobalHotKey::add));

    // Another client can take Ctrl+Alt+N while the app holds its other keys.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    probeError = 0;
    XErrorHandler old = XSetErrorHandler(onProbeError);
    // Unlike the test above, the app keeps its keys during this probe, so success shows that
    // Ctrl+Alt+N was left free and not merely given back.
    XGrabKey(other, XKeysymToKeycode(other, XK_n), ControlMask | Mod1Mask, DefaultRootWindow(other), False,
             GrabModeAsync, GrabModeAsync);
    XSync(other, False);
    XSetErrorHandler(old);
    EXPECT_EQ(probeError, 0);
    XCloseDisplay(other);
}

} // namespace

// The window menu on a real X server: Escape pressed on the keyboard and a
// click elsewhere on the screen (both through XTest) close it, since the
// open menu takes the keyboard and the pointer.

#include "ui/WindowMenu.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace brx {
namespace {

// Input is sent through a second connection to the server, so it reaches the menu the way a real
// keyboard and mouse would, not as events handed straight to Qt.
class WindowMenuX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("BRENVIX_XVFB_TEST") || QGuiApplication::platformName() != u"xcb") {
            GTEST_SKIP() << "presses keys and clicks on the display: runs only as CTest's x11-windows";
        }
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    void TearDown() override {
        if (display) {
            XCloseDisplay(display);
        }
    }
    void open() {
        menu.popupAt(&engine, QPoint(200, 200));
        ASSERT_TRUE(menu.isOpen());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.window()));
        // Exposure only says that the window can be drawn; the pause leaves time for the rest of
        // the opening before input is sent.
        QTest::qWait(100);
    }
    // Polls with qWait because the menu can close only while the event loop runs. Returns as soon
    // as it has closed, so `ms` is a limit and not a delay.
    bool closesWithin(int ms) {
        QDeadlineTimer deadline(ms);
        while (menu.isOpen() && !deadline.hasExpired()) {
            QTest::qWait(10);
        }
        return !menu.isOpen();
    }

    Display* display = nullptr;
    QQmlEngine engine;
    std::vector<int> chosen;
    // Declared last because its callback writes to `chosen`: members are destroyed in reverse
    // order, so the menu goes before `chosen` and the engine.
    WindowMenu menu{{WindowMenuEntry::item(QStringLiteral("Done"), QStringLiteral("checkmark"), 1)},
                    [this](int action) { chosen.push_back(action); }};
};

TEST_F(WindowMenuX11, EscapeOnTheKeyboardClosesIt) {
    open();
    const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
    XTestFakeKeyEvent(display, escape, True, CurrentTime);
    // The release matters too: without it the server would hold the key down into later tests.
    XTestFakeKeyEvent(display, escape, False, CurrentTime);
    XSync(display, False);
    EXPECT_TRUE(closesWithin(2000));
    EXPECT_TRUE(chosen.empty());
}

TEST_F(WindowMenuX11, AClickElsewhereOnTheScreenClosesItChoosingNothing) {
    open();
    // Far from the menu, which was asked for at 200,200; -1 means the screen the pointer is on.
    XTestFakeMotionEvent(display, -1, 20, 20, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    EXPECT_TRUE(closesWithin(2000));
    EXPECT_TRUE(chosen.empty());

    // A click on the entry chooses it.
    open();
    // The middle of the first entry's height: with a padding of 6 and an entry height of 28 it
    // would be 20 below the window's top.
    const QPoint entry = menu.window()->position() + QPoint(40, int(WindowMenu::padding() + WindowMenu::entryHeight() / 2));
    XTestFakeMotionEvent(display, -1, entry.x(), entry.y(), CurrentTime);
    XSync(display, False);
    // Lets the menu see the pointer arrive before the button goes down.
    QTest::qWait(50);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    EXPECT_TRUE(closesWithin(2000));
    // The action number given to the entry, exactly once: the earlier click outside added nothing
    // to the same list.
    EXPECT_EQ(chosen, std::vector<int>{1});
}

} // namespace
} // namespace brx

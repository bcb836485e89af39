/*
 * Gives each test a home, a secret store and an X connection separate from Qt's own, so faked keys
 * pass through the server and reach the windows as real input. Pressing returns before Qt has
 * handled the key, so tests follow it with pumpUntil.
 */
#include "tests/x11/AppWindowsX11.h"

#include "foundation/LocalCipher.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace brx::test {

void AppWindowsX11::SetUp() {
    if (qEnvironmentVariableIsEmpty("BRENVIX_XVFB_TEST") || QGuiApplication::platformName() != u"xcb") {
        GTEST_SKIP() << "presses keys in windows on the display: runs only as CTest's x11-windows";
    }
    ASSERT_TRUE(qobject_cast<QApplication*>(QCoreApplication::instance())) << "the app is a QApplication";
    TempHome::SetUp();
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    secrets.install();
    LocalCipher::resetKeyCacheForTesting();
}

void AppWindowsX11::TearDown() {
    if (IsSkipped())
        return;
    // TearDown also runs after a failed assertion in SetUp, when the display may still be null.
    if (display)
        XCloseDisplay(display);
    TempHome::TearDown();
}

void AppWindowsX11::press(unsigned long keysym, bool down) {
    // Only the keycode is sent, without modifiers: a shifted character needs Shift pressed
    // separately.
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, CurrentTime);
    XSync(display, False);
}

void AppWindowsX11::focusField(QLineEdit& field) {
    field.resize(300, 40);
    field.show();
    field.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    field.setFocus();
}

bool pumpUntil(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        // The condition is tested before the deadline, so it is checked at least once even with 0
        // ms.
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    return true;
}

} // namespace brx::test

// The idle time read from the X screensaver extension of a real X server:
// known there, and near zero right after the pointer moves. Runs only on the
// throwaway Xvfb display that tests/run-with-xvfb.sh starts.
#include "platform/IdleTime.h"

#include <QtGlobal>
#include <gtest/gtest.h>
#include <optional>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

TEST(InputIdleX11, KnownOnXAndResetByInput) {
    if (qEnvironmentVariableIsEmpty("BRENVIX_XVFB_TEST") || qEnvironmentVariableIsEmpty("DISPLAY")) {
        GTEST_SKIP() << "moves the pointer: runs only under tests/run-with-xvfb.sh";
    }
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XTestFakeMotionEvent(display, -1, 10, 10, 0);
    XTestFakeMotionEvent(display, -1, 20, 20, 0);
    XSync(display, False);
    const std::optional<double> idle = brx::inputIdleSeconds();
    ASSERT_TRUE(idle);
    EXPECT_GE(*idle, 0);
    EXPECT_LT(*idle, 1);
    XCloseDisplay(display);
}

} // namespace

// The display's OpenGL driver loaded ahead on a thread: on the Xvfb display
// of tests/run-with-xvfb.sh (Mesa's rasterizer) it ends loaded into the
// program and says which driver draws; on a display that is not there it
// ends quietly without; that display's server, asked alone, is one that
// draws with the processor.
#include "platform/GraphicsAhead.h"

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <link.h>
#include <string>

namespace {

bool driverLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && std::string(info->dlpi_name).find("_dri.so") != std::string::npos)
                *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}

TEST(GraphicsAheadX11, LoadsTheDisplaysDriverAndNothingWithoutADisplay) {
    if (qEnvironmentVariableIsEmpty("BRENVIX_XVFB_TEST") || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "runs only under tests/run-with-xvfb.sh";
    {
        brx::GraphicsAhead ahead;
        ahead.wait();
        EXPECT_TRUE(ahead.loaded());
        EXPECT_TRUE(driverLoaded());
        // It is Mesa's rasterizer, with which Qt draws on a thread.
        ASSERT_TRUE(ahead.read());
        EXPECT_NE(ahead.driver().renderer.find("llvmpipe"), std::string::npos) << ahead.driver().renderer;
        EXPECT_TRUE(brx::qtDrawsOnThreadWith(ahead.driver()));

        // Mesa's answer to the query is what a context of its own reads.
        brx::GraphicsAhead drawn(nullptr, brx::GraphicsAhead::Asking::withContext);
        drawn.wait();
        ASSERT_TRUE(drawn.read());
        EXPECT_EQ(drawn.driver().renderer, ahead.driver().renderer);
        EXPECT_EQ(drawn.driver().vendor, ahead.driver().vendor);
        EXPECT_EQ(drawn.driver().glxVendor, ahead.driver().glxVendor);
        EXPECT_EQ(drawn.driver().version.substr(drawn.driver().version.find("Mesa ")), ahead.driver().version);
        EXPECT_TRUE(brx::qtDrawsOnThreadWith(drawn.driver()));

        // The answer stands for Qt while it lives, and goes with it; one the
        // user gave stays theirs.
        ASSERT_FALSE(qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK"));
        {
            const brx::TakeDriverAnswer answer(&ahead);
            EXPECT_TRUE(answer.taken());
            EXPECT_TRUE(qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK"));
        }
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK"));
        qputenv("QT_XCB_NO_THREADED_OPENGL", "1");
        {
            const brx::TakeDriverAnswer answer(&ahead);
            EXPECT_FALSE(answer.taken());
            EXPECT_FALSE(qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK"));
        }
        qunsetenv("QT_XCB_NO_THREADED_OPENGL");
    }
    // Xvfb offers no way to a graphics processor: that is told without
    // loading a driver.
    {
        Display* x = XOpenDisplay(nullptr);
        ASSERT_NE(x, nullptr);
        EXPECT_TRUE(brx::displayDrawsWithProcessor(x));
        XCloseDisplay(x);
    }
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":4711");
    {
        brx::GraphicsAhead ahead;
        ahead.wait();
        EXPECT_FALSE(ahead.loaded());
    }
    qputenv("DISPLAY", display);
}

} // namespace

// The display's OpenGL driver loaded ahead on a thread: on the Xvfb display
// of tests/run-with-xvfb.sh (Mesa's rasterizer) it ends loaded into the
// program; on a display that is not there it ends quietly without.
#include "platform/GraphicsAhead.h"

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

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

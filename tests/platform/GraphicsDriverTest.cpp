// Whether the windows may draw on a thread of their own, decided as Qt's
// OpenGL over GLX decides it, and the answer handed to Qt only when there is
// one to hand.
#include "platform/GraphicsAhead.h"

#include <QtGlobal>
#include <gtest/gtest.h>

namespace {

TEST(GraphicsDriver, DrawsOnThreadByQtsRules) {
    const char* mesa = "Mesa Project and SGI";
    struct Case {
        const char* renderer;
        const char* vendor;
        const char* version;
        const char* glxVendor;
        bool onThread;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa/X.org", "4.5 (Compatibility Profile) Mesa 22.3.6", mesa, true},
        {"Gallium 0.4 on llvmpipe (LLVM 3.4, 128 bits)", "VMware, Inc.", "3.0 Mesa 10.1.3", mesa, false},
        {"NV106", "nouveau", "4.3 (Compatibility Profile) Mesa 22.3.6", mesa, false},
        {"softpipe", "llvmpipe", "3.3 Mesa 22.0", mesa, false},
        {"Chromium", "Humper", "2.1 Chromium 1.9", "NVIDIA Corporation", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", "NVIDIA Corporation", "4.6.0 NVIDIA 535.54.03", "NVIDIA Corporation", true},
        {"Mesa Intel(R) UHD Graphics 620", "Intel", "4.6 (Compatibility Profile) Mesa 17.0.1", mesa, true},
        {"Mesa DRI Intel(R) Haswell", "Intel Open Source Technology Center", "3.0 Mesa 16.3.1", mesa, false},
        {"AMD Radeon", "AMD", "4.6 (Core Profile) Mesa 23.1.0-devel", mesa, true},
        {"Mesa renderer", "Mesa", "4.5 no version given", mesa, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(brx::qtDrawsOnThreadWith({c.renderer, c.vendor, c.version, c.glxVendor}), c.onThread)
            << c.renderer << " / " << c.vendor << " / " << c.version;
}

TEST(GraphicsDriver, WithoutADriverReadQtAsksItself) {
    ASSERT_FALSE(qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK"));
    {
        const brx::TakeDriverAnswer none(nullptr);
        EXPECT_FALSE(none.taken());
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK"));
    }
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK"));
}

} // namespace

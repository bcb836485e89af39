// Whether the windows may draw on a thread of their own, decided as Qt's
// OpenGL over GLX decides it, and the answer handed to Qt only when there is
// one to hand; and the windows drawn by the processor made without the depth
// and stencil buffers their scenes never use, their text in grey where the
// desktop names no subpixel order, and their scenes with Qt Quick's own
// software renderer.
#include "platform/GraphicsAhead.h"

#include <QQuickGraphicsConfiguration>
#include <QQuickWindow>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

TEST(GraphicsDriver, OnlyMesasRasterizersDrawWithTheProcessor) {
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer (swrast)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& [renderer, processor] : cases)
        EXPECT_EQ(brx::drawsWithProcessor({renderer, "Mesa", "4.5 Mesa 22.3.6", "Mesa Project and SGI"}), processor)
            << renderer;
}

constexpr const char* kNoDepth = "QSG_NO_DEPTH_BUFFER";
constexpr const char* kNoStencil = "QSG_NO_STENCIL_BUFFER";
const brx::GraphicsDriver kLlvmpipe{"llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa", "4.5 Mesa 22.3.6", "Mesa Project and SGI"};

TEST(GraphicsDriver, OnlyTheProcessorsDrawingGoesWithoutDepthAndOnlyWhileTheWindowsAreMade) {
    ASSERT_FALSE(qEnvironmentVariableIsSet(kNoDepth));
    ASSERT_FALSE(qEnvironmentVariableIsSet(kNoStencil));
    const brx::GraphicsDriver gpu{"NVIDIA GeForce RTX 3060/PCIe/SSE2", "NVIDIA Corporation", "4.6.0 NVIDIA 535.54.03",
                                  "NVIDIA Corporation"};
    for (const brx::GraphicsDriver* driver : {static_cast<const brx::GraphicsDriver*>(nullptr), &gpu}) {
        const brx::DrawWithoutDepthBuffers none(driver);
        EXPECT_FALSE(none.taken());
        EXPECT_FALSE(qEnvironmentVariableIsSet(kNoDepth));
        EXPECT_FALSE(qEnvironmentVariableIsSet(kNoStencil));
    }
    {
        const brx::DrawWithoutDepthBuffers taken(&kLlvmpipe);
        EXPECT_TRUE(taken.taken());
        EXPECT_FALSE(qEnvironmentVariableIsEmpty(kNoDepth));
        EXPECT_FALSE(qEnvironmentVariableIsEmpty(kNoStencil));
    }
    EXPECT_FALSE(qEnvironmentVariableIsSet(kNoDepth));
    EXPECT_FALSE(qEnvironmentVariableIsSet(kNoStencil));
    // A buffer the user's environment decides on is left as it says, even
    // set and empty (which keeps it); the other is still left out.
    qputenv(kNoStencil, QByteArray());
    {
        const brx::DrawWithoutDepthBuffers taken(&kLlvmpipe);
        EXPECT_TRUE(taken.taken());
        EXPECT_FALSE(qEnvironmentVariableIsEmpty(kNoDepth));
        EXPECT_TRUE(qEnvironmentVariableIsSet(kNoStencil));
        EXPECT_TRUE(qEnvironmentVariableIsEmpty(kNoStencil));
    }
    EXPECT_FALSE(qEnvironmentVariableIsSet(kNoDepth));
    EXPECT_TRUE(qEnvironmentVariableIsSet(kNoStencil));
    qunsetenv(kNoStencil);
}

// Qt Quick must never both draw a 2D scene with depth and have no depth
// buffer: opaque items would then cover one another in the wrong order. Qt
// reads both choices as its first window is made; a window made once the
// environment is clean again draws as the first does.
TEST(GraphicsDriver, EveryWindowOfTheRunDrawsAsTheFirstWasMade) {
    std::unique_ptr<QQuickWindow> first;
    {
        const brx::DrawWithoutDepthBuffers taken(&kLlvmpipe);
        first = std::make_unique<QQuickWindow>();
    }
    const QQuickWindow later;
    EXPECT_FALSE(first->graphicsConfiguration().isDepthBufferEnabledFor2D());
    EXPECT_FALSE(later.graphicsConfiguration().isDepthBufferEnabledFor2D());
}

TEST(GraphicsDriver, TheDesktopsSubpixelOrderIsReadFromTheDisplaysResources) {
    const std::pair<const char*, const char*> cases[] = {
        {"Xft.antialias:\t1\nXft.dpi:\t96\nXft.rgba:\trgb\nXft.hintstyle:\thintslight\n", "rgb"},
        {"Xft.rgba:\tnone\n", "none"},
        {"Xft.rgba: vbgr \r\n", "vbgr"},
        {"Xft.rgba:\trgb\nXft.rgba:\tnone", "none"},
        {"Xft.dpi:\t96\n", ""},
        {"Xft.rgbaX:\trgb\nXcursor.theme:\tAdwaita\n", ""},
        {"Xft.rgba:", ""},
        {"", ""},
    };
    for (const auto& [resources, order] : cases)
        EXPECT_EQ(brx::subpixelOrderOf(resources), std::string_view(order)) << resources;
    for (const char* order : {"rgb", "bgr", "vrgb", "vbgr"})
        EXPECT_TRUE(brx::namesSubpixelOrder(order)) << order;
    for (const char* order : {"none", "", "unknown", "RGB"})
        EXPECT_FALSE(brx::namesSubpixelOrder(order)) << order;
}

TEST(GraphicsDriver, OnlyTheProcessorsDrawingOfAScreenWithoutSubpixelOrderTurnsTextGreyWhileTheWindowsAreMade) {
    constexpr const char* kText = "QSG_DISTANCEFIELD_ANTIALIASING";
    ASSERT_FALSE(qEnvironmentVariableIsSet(kText));
    const brx::GraphicsDriver gpu{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", "AMD",
                                  "4.6 (Compatibility Profile) Mesa 22.3.6", "Mesa Project and SGI"};
    struct Case {
        const brx::GraphicsDriver* driver;
        const char* order;
        bool grey;
    };
    const Case cases[] = {
        {&kLlvmpipe, "", true},     {&kLlvmpipe, "none", true}, {&kLlvmpipe, "rgb", false},
        {&kLlvmpipe, "vbgr", false}, {&gpu, "", false},          {&gpu, "none", false},
        {nullptr, "", false},
    };
    for (const Case& c : cases) {
        {
            const brx::DrawTextInGrey text(c.driver, c.order);
            EXPECT_EQ(text.taken(), c.grey) << (c.driver ? c.driver->renderer : "no driver") << " / " << c.order;
            EXPECT_EQ(qgetenv(kText), c.grey ? QByteArray("gray") : QByteArray());
        }
        EXPECT_FALSE(qEnvironmentVariableIsSet(kText));
    }
    // The user's own choice is left as it is.
    qputenv(kText, "subpixel");
    {
        const brx::DrawTextInGrey text(&kLlvmpipe, "");
        EXPECT_FALSE(text.taken());
    }
    EXPECT_EQ(qgetenv(kText), QByteArray("subpixel"));
    qunsetenv(kText);
}

TEST(GraphicsDriver, OnlyTheProcessorsDrawingTurnsToTheSoftwareRendererWhileTheWindowsAreMade) {
    constexpr const char* kRenderer = "QT_QUICK_BACKEND";
    ASSERT_FALSE(qEnvironmentVariableIsSet(kRenderer));
    const brx::GraphicsDriver gpu{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "Intel",
                                  "4.6 (Compatibility Profile) Mesa 22.3.6", "Mesa Project and SGI"};
    struct Case {
        const brx::GraphicsDriver* driver;
        const char* userSets; // a variable of the user's environment, or null
        bool software;
    };
    const Case cases[] = {
        {&kLlvmpipe, nullptr, true},
        {&gpu, nullptr, false},
        {nullptr, nullptr, false},
        // The user's own choice of renderer, by either of its names, or of
        // the interface the default renderer draws with.
        {&kLlvmpipe, "QSG_RHI_BACKEND", false},
        {&kLlvmpipe, "QMLSCENE_DEVICE", false},
    };
    for (const Case& c : cases) {
        if (c.userSets)
            qputenv(c.userSets, "opengl");
        {
            const brx::DrawScenesInSoftware scenes(c.driver && brx::drawsWithProcessor(*c.driver));
            EXPECT_EQ(scenes.taken(), c.software) << (c.driver ? c.driver->renderer : "no driver") << " / "
                                                  << (c.userSets ? c.userSets : "");
            EXPECT_EQ(qgetenv(kRenderer), c.software ? QByteArray("software") : QByteArray());
        }
        EXPECT_FALSE(qEnvironmentVariableIsSet(kRenderer));
        if (c.userSets)
            qunsetenv(c.userSets);
    }
    // The software renderer, named by the user, needs no driver; the older
    // name comes first.
    const struct {
        const char* device;
        const char* backend;
        bool software;
    } named[] = {{nullptr, "software", true}, {nullptr, "softwarecontext", true}, {"software", "rhi", true},
                 {"rhi", "software", false},  {"", "software", true},             {nullptr, "rhi", false},
                 {nullptr, nullptr, false}};
    for (const auto& n : named) {
        if (n.device)
            qputenv("QMLSCENE_DEVICE", n.device);
        if (n.backend)
            qputenv(kRenderer, n.backend);
        EXPECT_EQ(brx::softwareRendererChosenByUser(), n.software)
            << (n.device ? n.device : "-") << " / " << (n.backend ? n.backend : "-");
        qunsetenv("QMLSCENE_DEVICE");
        qunsetenv(kRenderer);
    }
    qputenv(kRenderer, "rhi");
    {
        EXPECT_TRUE(brx::rendererChosenByUser());
        const brx::DrawScenesInSoftware scenes(true);
        EXPECT_FALSE(scenes.taken());
    }
    EXPECT_EQ(qgetenv(kRenderer), QByteArray("rhi"));
    qunsetenv(kRenderer);
    EXPECT_FALSE(brx::rendererChosenByUser());
}

TEST(GraphicsDriver, OnlyAServerWithoutAWayToAGraphicsProcessorDrawsWithTheProcessor) {
    const std::pair<std::vector<std::string>, bool> cases[] = {
        // Xvfb, and a VNC server.
        {{"BIG-REQUESTS", "Composite", "DAMAGE", "GLX", "MIT-SHM", "RANDR", "RENDER", "XFIXES", "XTEST"}, true},
        {{"BIG-REQUESTS", "MIT-SHM", "RENDER", "XKEYBOARD"}, true},
        // Xorg with Mesa's drivers, by either interface, and with NVIDIA's.
        {{"Composite", "DRI2", "DRI3", "GLX", "MIT-SHM", "Present", "RANDR"}, false},
        {{"DRI2", "GLX", "RANDR"}, false},
        {{"GLX", "NV-CONTROL", "NV-GLX", "RANDR"}, false},
        // A name that only starts like one is not it.
        {{"DRI3-FAKE", "XDRI2", "GLX"}, true},
    };
    for (const auto& [extensions, processor] : cases)
        EXPECT_EQ(brx::extensionsDrawWithProcessor(extensions), processor) << extensions.size() << " extensions";
    EXPECT_FALSE(brx::displayDrawsWithProcessor(nullptr));
}

} // namespace

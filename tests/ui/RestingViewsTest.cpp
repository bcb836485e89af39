// Views that move for a while once they appear leave their window at rest
// while they are hidden: a running animation or a scene's frames redraw the
// whole window every frame, shown or not.
#include "tests/support/QmlWindow.h"
#include "ui/Appearance.h"
#include "ui/BeachScene.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace brx {
namespace {

struct Moving {
    const char* name;
    const char* item;
};

const Moving kMoving[] = {
    {"WorkingPulse", "WorkingPulse { symbol: \"sparkles\" }"},
    {"HorizonScene", "HorizonScene { width: 300; height: 100 }"},
    {"ShoreScene", "ShoreScene { width: 300; height: 160 }"},
    {"BeachScene", "BeachScene { width: 300; height: 160 }"},
};

void PrintTo(const Moving& moving, std::ostream* os) { *os << moving.name; }

class RestingViews : public ::testing::TestWithParam<Moving> {};

// The frames the window draws in `ms` milliseconds.
int framesWithin(QQuickWindow& window, int ms) {
    int frames = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QTest::qWait(10);
    QObject::disconnect(counting);
    return frames;
}

TEST_P(RestingViews, AHiddenViewDrawsNoFramesAndMovesOnceShown) {
    SandpiperBeach::lastRun().reset();
    const QByteArray qml = QByteArray(R"(import QtQuick
import Brenvix
Window {
    width: 320
    height: 200
    visible: true
    property alias shown: holder.visible
    WindowWatch {}
    Item {
        id: holder
        visible: false
        anchors.fill: parent
        )") + GetParam().item + R"(
    }
})";
    test::QmlWindow w(qml.constData());
    ASSERT_TRUE(w.window) << w.error;
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window));
    framesWithin(*w.window, 100); // the first frames after the window shows

    EXPECT_EQ(framesWithin(*w.window, 400), 0);

    w.window->setProperty("shown", true);
    EXPECT_GT(framesWithin(*w.window, 400), 4);
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Views, RestingViews, ::testing::ValuesIn(kMoving),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StillScenes, TheRasterizersThatDrawOnTheProcessorAreKnownByName) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}

// A window drawn without a graphics processor stills the scenes it shows,
// those under way included: the sea that swells for its first seconds, the
// sky's life, the shore.
TEST(StillScenes, AWindowDrawnInSoftwareStillsTheScenesUnderWay) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    Appearance& appearance = Appearance::shared();
    appearance.setDrawnInSoftware(false);
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    width: 320
    height: 400
    visible: true
    WindowWatch {}
    Column {
        GlassSeaScene { width: 320; height: 240; vesk: 0.5 }
        ShoreScene { width: 320; height: 160 }
    }
})");
    ASSERT_TRUE(w.window) << w.error;
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window));
    EXPECT_GT(framesWithin(*w.window, 300), 4);
    EXPECT_FALSE(appearance.stillScenes());

    appearance.followDrawingOf(w.window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return appearance.drawnInSoftware(); }, 2000));
    EXPECT_TRUE(appearance.stillScenes());
    framesWithin(*w.window, 100); // the frame that draws them still
    EXPECT_EQ(framesWithin(*w.window, 400), 0);
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
    appearance.setDrawnInSoftware(false);
}

} // namespace
} // namespace brx

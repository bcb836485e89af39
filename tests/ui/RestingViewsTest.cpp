// Views that move for a while once they appear leave their window at rest
// while they are hidden: a running animation or a scene's frames redraw the
// whole window every frame, shown or not.
#include "tests/support/QmlWindow.h"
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

} // namespace
} // namespace brx

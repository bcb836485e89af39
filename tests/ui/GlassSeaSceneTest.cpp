// The glass sea's beach as it comes in.
#include "tests/support/QmlWindow.h"
#include "ui/BeachScene.h"

#include <QTest>
#include <gtest/gtest.h>

namespace brx {
namespace {

// A beach that comes while the window is up is hidden while it is still
// fully faded, so that a frame then paints nothing of it (the painted items
// paint only while shown); it then fades in and is painted.
TEST(GlassSeaScene, ABeachFullyFadedIsHiddenAndPaintsNothingThenFadesIn) {
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 320; height: 240; visible: true
    property alias beach: scene.beach
    WindowWatch {}
    GlassSeaScene { id: scene; anchors.fill: parent; vesk: 0.5 }
})");
    ASSERT_TRUE(w.window) << w.error;
    w.window->setProperty("beach", true);
    auto* beach = w.window->findChild<SandpiperBeach*>();
    ASSERT_TRUE(beach);
    EXPECT_FALSE(beach->isVisible());

    QQuickItem* fading = beach->parentItem()->parentItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fading->opacity() == 1.0; }, 3000));
    EXPECT_TRUE(beach->isVisible());
    w.layOut();
    EXPECT_GE(beach->paintings(), 1);
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
} // namespace brx

// The glass sea's scene: its light as it is made, and its beach as it comes in.
#include "tests/support/QmlWindow.h"
#include "ui/BeachScene.h"
#include "ui/GlassSea.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brx {
namespace {

// Made from QML with all its inputs bound, the light is placed once, after
// the last of them, rather than once for each (every placing runs again
// each binding on the sun and the moon); it stands where a light given the
// same inputs one by one stands, and the morning's rise still waits for the
// scene to show.
TEST(GlassSeaScene, TheLightMadeFromQmlIsPlacedOnceWithAllItsInputs) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Brenvix
SkyLightModel {
    now: new Date(2024, 5, 12, 13, 0)
    dark: true
    width: 1240
    height: 800
    band: 108
    horizon: 700
    morning: true
    reduceMotion: false
})",
                      QUrl(QStringLiteral("file:///light.qml")));
    std::unique_ptr<QObject> made(component.beginCreate(engine.rootContext()));
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto* light = qobject_cast<SkyLightModel*>(made.get());
    ASSERT_TRUE(light);
    QSignalSpy placed(light, &SkyLightModel::changed);
    QSignalSpy rose(light, &SkyLightModel::risesChanged);
    component.completeCreate();
    EXPECT_EQ(placed.count(), 1);
    EXPECT_EQ(rose.count(), 0);

    SkyLightModel byHand;
    byHand.setNow(light->now());
    byHand.setDark(true);
    byHand.setWidth(1240);
    byHand.setHeight(800);
    byHand.setBand(108);
    byHand.setHorizon(700);
    EXPECT_EQ(light->sunShown(), byHand.sunShown());
    EXPECT_EQ(light->moonShown(), byHand.moonShown());
    EXPECT_DOUBLE_EQ(light->x(), byHand.x());
    EXPECT_DOUBLE_EQ(light->y(), byHand.y());
    EXPECT_EQ(light->dayPhase(), byHand.dayPhase());
    EXPECT_EQ(light->disc(), byHand.disc());

    light->appeared();
    EXPECT_EQ(rose.count(), light->sunShown() ? 1 : 0);
    light->setWidth(600);
    EXPECT_EQ(placed.count(), 2);
}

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

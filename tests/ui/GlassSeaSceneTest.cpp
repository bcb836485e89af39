// The glass sea's scene: its light as it is made, and its beach as it comes in.
#include "tests/support/QmlWindow.h"
#include "ui/BeachScene.h"
#include "ui/GlassSea.h"
#include "ui/MoonView.h"
#include "ui/SeaLife.h"
#include "ui/SunHalo.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

namespace brx {
namespace {

// Made from QML with all its inputs bound, the light is placed once, after
// the last of them, rather than once for each (every placing runs again
// each binding on the sun, the moon, the sea and the sky's life); it stands
// where a light given the same inputs one by one stands, and the morning's
// rise still waits for the scene to show.
TEST(GlassSeaScene, TheLightMadeFromQmlIsPlacedOnceWithAllItsInputs) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // Its inputs bound to the scene's, as the glass sky binds them.
    component.setData(R"(import QtQuick
import Brenvix
Item {
    id: scene
    width: 1240
    height: 800
    property date now: new Date(2024, 5, 12, 13, 0)
    property alias light: light
    SkyLightModel {
        id: light
        now: scene.now
        dark: scene.visible
        width: scene.width
        height: scene.height
        band: scene.width > 0 ? 108 : -1
        horizon: scene.height * 0.875
        morning: scene.enabled
        reduceMotion: !scene.enabled
    }
})",
                      QUrl(QStringLiteral("file:///light.qml")));
    std::unique_ptr<QObject> made(component.beginCreate(engine.rootContext()));
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto* light = made->property("light").value<SkyLightModel*>();
    ASSERT_TRUE(light);
    // What the light tells (every property QML cannot set) is told at most
    // once as it is made.
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> told;
    const QMetaObject* meta = light->metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (!p.isWritable() && p.hasNotifySignal())
            told.emplace_back(QString::fromLatin1(p.name()),
                              std::make_unique<QSignalSpy>(light, p.notifySignal()));
    }
    ASSERT_GE(told.size(), 10u);
    QSignalSpy placed(light, &SkyLightModel::changed);
    component.completeCreate();
    for (const auto& [name, spy] : told)
        EXPECT_LE(spy->count(), 1) << name.toStdString();
    EXPECT_EQ(placed.count(), 1);
    EXPECT_EQ(light->rises(), 0);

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
    EXPECT_EQ(light->rises(), light->sunShown() ? 1 : 0);
    light->setWidth(600);
    EXPECT_EQ(placed.count(), 2);
}

// The sun is made the first time it shows, and the moon too: a scene made
// by night has no sun until the day comes, one made by day no moon. A sun
// made with the scene on the morning of the plan still rises from below
// its place.
TEST(GlassSeaScene, TheSunAndTheMoonAreMadeWhenTheyFirstShow) {
    const auto scene = [](int hour) {
        return QByteArray(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 600; height: 400; visible: true
    property alias now: scene.now
    WindowWatch {}
    GlassSeaScene { id: scene; anchors.fill: parent; morning: true; now: new Date(2024, 5, 12, HOUR, 0) }
})").replace("HOUR", QByteArray::number(hour));
    };
    const QByteArray night = scene(1);
    test::QmlWindow dark(night.constData());
    ASSERT_TRUE(dark.window) << dark.error;
    EXPECT_FALSE(dark.window->findChild<SunHalo*>());
    dark.window->setProperty("now", QDateTime(QDate(2024, 6, 12), QTime(13, 0)));
    auto* sun = dark.window->findChild<SunHalo*>();
    ASSERT_TRUE(sun);
    EXPECT_TRUE(sun->isVisible());
    EXPECT_TRUE(dark.warnings.isEmpty()) << dark.warnings.join('\n').toStdString();

    const QByteArray day = scene(13);
    test::QmlWindow light(day.constData());
    ASSERT_TRUE(light.window) << light.error;
    EXPECT_FALSE(light.window->findChild<MoonView*>());
    sun = light.window->findChild<SunHalo*>();
    ASSERT_TRUE(sun);
    EXPECT_TRUE(sun->isVisible());
    // Rising, the sun stands below its place (its loader's) for a while.
    const QQuickItem* place = sun->parentItem()->parentItem();
    const auto below = [&] { return sun->mapToScene({0, 0}).y() - place->mapToScene({0, 0}).y(); };
    EXPECT_GT(below(), 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(below()) < 0.01; }, 5000)) << below();
    EXPECT_TRUE(light.warnings.isEmpty()) << light.warnings.join('\n').toStdString();
}

// A beach that comes while the window is up is not made while it is still
// fully faded, so that a window whose beach comes as it opens makes none of
// it before its first frame, and a frame then paints nothing of it; it is
// made as its fade begins to show it, fades in and is painted.
TEST(GlassSeaScene, ABeachFullyFadedIsNotMadeAndPaintsNothingThenFadesIn) {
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
    EXPECT_FALSE(w.window->findChild<SandpiperBeach*>());

    SandpiperBeach* beach = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (beach = w.window->findChild<SandpiperBeach*>()) != nullptr; }, 3000));
    QQuickItem* fading = beach->parentItem()->parentItem();
    EXPECT_GT(fading->opacity(), 0.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fading->opacity() == 1.0; }, 3000));
    EXPECT_TRUE(beach->isVisible());
    w.layOut();
    EXPECT_GE(beach->paintings(), 1);
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

// The sea's surprise lies still while nothing needs the user and no page
// covers the list: the window's own word for that, not the beach's (which
// knows only that the list is empty).
TEST(GlassSeaScene, TheSurpriseFollowsTheListClearNotTheBeach) {
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 320; height: 240; visible: true
    property alias listClear: scene.listClear
    WindowWatch {}
    GlassSeaScene { id: scene; anchors.fill: parent; clear: true }
})");
    ASSERT_TRUE(w.window) << w.error;
    auto* surprise = w.window->findChild<SeaSurprise*>();
    ASSERT_TRUE(surprise);
    EXPECT_FALSE(surprise->clear());
    w.window->setProperty("listClear", true);
    EXPECT_TRUE(surprise->clear());
}

} // namespace
} // namespace brx

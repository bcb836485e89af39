// The layers' effects on a real X server, where the scene graph draws with
// shaders: a scroll view's edge fades, a glass pane's round corners and a
// washing row's blur come from their files only as their layers first turn
// on (the fades and the corners once the window's first frame is shown),
// and then draw; until then neither their files nor the graphical effects'
// module are read, and the fades drawn for the software renderer are never
// made.

#include "tests/support/FilesAskedFor.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace brx {
namespace {

const char* const kLayeredViews = R"(import QtQuick
import Brenvix
Window {
    width: 300; height: 300; color: "white"
    WindowWatch {}
    ScrollEdgeFades {
        objectName: "fades"
        width: 120; height: 300
        flickable: list
        Flickable {
            id: list
            objectName: "list"
            anchors.fill: parent
            contentHeight: 1200
            Rectangle { width: 120; height: 1200; color: "black" }
        }
    }
    GlassPane {
        x: 160; y: 20; width: 120; height: 120
        Rectangle { width: 120; height: 120; color: "black" }
    }
    WashRow {
        objectName: "row"
        x: 160; y: 200; width: 120; height: 40
        Rectangle { width: 120; height: 40; color: "black" }
    }
})";

// The first item under `item` made from the file `type`.
QQuickItem* madeOf(QQuickItem* item, const char* type) {
    if (QByteArray(item->metaObject()->className()).startsWith(QByteArray(type) + "_QMLTYPE_"))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = madeOf(child, type))
            return found;
    return nullptr;
}
QQuickItem* madeOf(QQuickWindow* window, const char* type) { return madeOf(window->contentItem(), type); }

// The rectangles under `item` outside `content` and the layer's effect:
// those the edge fades made to draw the fades themselves.
int ownRectangles(QQuickItem* item, QQuickItem* content) {
    if (item == content || QByteArray(item->metaObject()->className()).startsWith("LayerEffectFile_QMLTYPE_"))
        return 0;
    int found = item->inherits("QQuickRectangle");
    for (QQuickItem* child : item->childItems())
        found += ownRectangles(child, content);
    return found;
}

TEST(LayerEffectsX11, TheEffectsComeFromTheirFilesAsTheirLayersTurnOnAndDraw) {
    if (qEnvironmentVariableIsEmpty("BRENVIX_XVFB_TEST") || QGuiApplication::platformName() != u"xcb")
        GTEST_SKIP() << "draws windows on the display: runs only as CTest's x11-windows";
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    test::FilesAskedFor files;
    engine.addUrlInterceptor(&files);
    QStringList warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const QQmlError& e : list)
            warnings << e.toString();
    });
    QQmlComponent component(&engine);
    component.setData(kLayeredViews, QUrl(QStringLiteral("file:///test.qml")));
    const std::unique_ptr<QObject> made(component.create());
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    ASSERT_TRUE(window) << component.errorString().toStdString();
    auto* fades = window->findChild<QQuickItem*>(QStringLiteral("fades"));
    auto* list = window->findChild<QQuickItem*>(QStringLiteral("list"));
    auto* row = window->findChild<QQuickItem*>(QStringLiteral("row"));
    ASSERT_TRUE(fades && list && row);

    // Made, not yet shown.
    QCoreApplication::processEvents();
    for (const char* file : {"EdgeFadeEffect.qml", "RoundCutEffect.qml", "WashBlurEffect.qml", "OpacityMask.qml"})
        EXPECT_FALSE(files.asked(QString::fromLatin1(file))) << file;
    EXPECT_EQ(ownRectangles(fades, list), 0);

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    if (window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        GTEST_SKIP() << "this display draws without shaders: the layers stay off";
    ASSERT_TRUE(QTest::qWaitFor([&] { return madeOf(window, "EdgeFadeEffect") && madeOf(window, "RoundCutEffect"); }));
    EXPECT_FALSE(files.asked(QStringLiteral("WashBlurEffect.qml"))) << "no row washes out yet";
    EXPECT_EQ(ownRectangles(fades, list), 0) << "the software renderer's fades, made under shaders";
    QTest::qWait(100);
    const QImage shot = window->grabWindow();
    ASSERT_FALSE(shot.isNull());
    const qreal scale = window->effectiveDevicePixelRatio();
    const auto grey = [&](int x, int y) { return qGray(shot.pixel(int(x * scale), int(y * scale))); };
    // The list fades out at its foot, where more lies below, and not at its
    // top, with nothing above.
    EXPECT_LT(grey(60, 150), 40);
    EXPECT_LT(grey(60, 1), 40);
    EXPECT_GT(grey(60, 299), 180);
    // The pane's content is cut at its round corner.
    EXPECT_LT(grey(220, 80), 40);
    EXPECT_GT(grey(161, 21), 120);

    // A row washing out blurs by its wash, which reaches the blur as it goes.
    const double blur = row->property("washed").toMap().value(QStringLiteral("blur")).toDouble();
    ASSERT_GT(blur, 0);
    for (const double wash : {0.5, 0.8}) {
        row->setProperty("wash", wash);
        ASSERT_TRUE(QTest::qWaitFor([&] { return madeOf(window, "WashBlurEffect"); }));
        EXPECT_DOUBLE_EQ(madeOf(window, "WashBlurEffect")->property("radius").toDouble(), wash * blur);
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

// A view whose fades go as it grows to hold all its content: the fades'
// layer turns off with them, after the sizing that took them away (turned
// off inside it, the layer was still handed the new size with nothing left
// to size, and the program crashed).
TEST(LayerEffectsX11, AViewGrowingToHoldItsContentDropsItsFadesLayerSafely) {
    if (qEnvironmentVariableIsEmpty("BRENVIX_XVFB_TEST") || QGuiApplication::platformName() != u"xcb")
        GTEST_SKIP() << "draws windows on the display: runs only as CTest's x11-windows";
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Brenvix
Window {
    width: 200; height: 200; color: "white"
    ScrollEdgeFades {
        objectName: "fades"
        anchors.fill: parent
        flickable: list
        Flickable {
            id: list
            anchors.fill: parent
            contentHeight: 400
            Rectangle { width: 120; height: 400; color: "black" }
        }
    }
})",
                      QUrl(QStringLiteral("file:///test.qml")));
    const std::unique_ptr<QObject> made(component.create());
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    ASSERT_TRUE(window) << component.errorString().toStdString();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    if (window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        GTEST_SKIP() << "this display draws without shaders: the layers stay off";
    ASSERT_TRUE(QTest::qWaitFor([&] { return madeOf(window, "EdgeFadeEffect"); }));
    auto* fades = window->findChild<QQuickItem*>(QStringLiteral("fades"));
    ASSERT_TRUE(fades);
    // Taller than its content, and back, and taller again.
    for (const int height : {500, 200, 600}) {
        window->resize(200, height);
        ASSERT_TRUE(QTest::qWaitFor([&] { return qAbs(fades->height() - height) < 1; })) << height;
        QTest::qWait(50);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !madeOf(window, "EdgeFadeEffect"); }));
}

} // namespace
} // namespace brx

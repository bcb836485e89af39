// The glass sea's beach as a window opens with it and when it comes later.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace brx {
namespace {

// A beach there as the window opens is drawn whole in its first frame (a
// fade over it would have the frame draw a nearly clear layer of the
// window's size); one that comes once the window is up fades in.
TEST(GlassSeaScene, ABeachThereAsTheWindowOpensIsWholeInItsFirstFrameAndOneThatComesLaterFadesIn) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QStringList warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&warnings](const QList<QQmlError>& list) {
        for (const QQmlError& e : list)
            warnings << e.toString();
    });
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Brenvix
Window {
    width: 320
    height: 240
    visible: false
    property alias beach: scene.beach
    WindowWatch {}
    GlassSeaScene { id: scene; anchors.fill: parent; vesk: 0.5 }
})",
                      QUrl(QStringLiteral("file:///test.qml")));
    std::unique_ptr<QObject> made(component.create());
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    ASSERT_TRUE(window) << component.errorString().toStdString();
    auto* beach = window->findChild<QQuickItem*>(QStringLiteral("beach"));
    ASSERT_TRUE(beach);
    // Known once the window is made, before it shows, as the main window
    // learns it from the model.
    window->setProperty("beach", true);
    double firstFrameOpacity = -1;
    QObject::connect(window, &QQuickWindow::frameSwapped, beach,
                     [&] { if (firstFrameOpacity < 0) firstFrameOpacity = beach->opacity(); });
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstFrameOpacity >= 0; }, 5000));
    EXPECT_EQ(firstFrameOpacity, 1.0);

    QTest::qWait(100);
    window->setProperty("beach", false);
    QTest::qWait(120);
    EXPECT_GT(beach->opacity(), 0.0);
    EXPECT_LT(beach->opacity(), 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return beach->opacity() == 0.0; }, 2000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

} // namespace
} // namespace brx

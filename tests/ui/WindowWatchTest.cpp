#include "ui/WindowWatch.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <atomic>
#include <memory>

namespace brx {
namespace {

TEST(WindowInUse, ActiveAndOnScreen) {
    EXPECT_TRUE(windowInUse(true, true, QWindow::Windowed));
    EXPECT_TRUE(windowInUse(true, true, QWindow::FullScreen));
    EXPECT_FALSE(windowInUse(false, true, QWindow::Windowed));
    EXPECT_FALSE(windowInUse(true, false, QWindow::Windowed)); // covered
    EXPECT_FALSE(windowInUse(true, true, QWindow::Minimized));
    EXPECT_FALSE(windowInUse(true, true, QWindow::Hidden));
    EXPECT_FALSE(windowInUse(nullptr));
}

TEST(WindowWatch, ItemsReadTheirWindowsWatchAndFalseWithoutOne) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Brenvix
Item {
    property bool watched: inner.WindowWatch.inUse
    WindowWatch { id: watch; objectName: "watch" }
    Item { id: inner }
})",
                      QUrl(QStringLiteral("file:///watch.qml")));
    std::unique_ptr<QObject> made(component.create());
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto* root = qobject_cast<QQuickItem*>(made.get());
    auto* watch = root->findChild<WindowWatch*>(QStringLiteral("watch"));
    ASSERT_TRUE(watch);
    EXPECT_FALSE(root->property("watched").toBool()); // no window yet

    QQuickWindow window;
    root->setParentItem(window.contentItem());
    QSignalSpy told(watch, &WindowWatch::inUseChanged);
    ASSERT_TRUE(told.wait(1000)); // the first answer is always told
    EXPECT_EQ(watch->inUse(), windowInUse(&window));
    EXPECT_FALSE(watch->inUse()); // not shown

    window.show();
    window.requestActivate();
    for (int i = 0; i < 50 && !watch->inUse(); ++i)
        told.wait(20);
    EXPECT_TRUE(watch->inUse());
    EXPECT_TRUE(root->property("watched").toBool());
    const auto count = told.size();
    watch->report(); // the same answer again is not told
    EXPECT_EQ(told.size(), count);
    window.hide();
    for (int i = 0; i < 50 && watch->inUse(); ++i)
        told.wait(20);
    EXPECT_FALSE(root->property("watched").toBool());
}

// What a view leaves out of the window's first frame comes once that frame
// is on screen; a window without a watch holds nothing back, and an item in
// no window is never drawn.
TEST(WindowWatch, TheFirstFrameShownComesAfterTheWindowsFirstSwap) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent watched(&engine);
    watched.setData(R"(import QtQuick
import Brenvix
Item {
    property bool shown: inner.WindowWatch.firstFrameShown
    WindowWatch { objectName: "watch" }
    Rectangle { id: inner; width: 10; height: 10; color: "red" }
})",
                    QUrl(QStringLiteral("file:///watched.qml")));
    QQmlComponent plain(&engine);
    plain.setData("import QtQuick\nimport Brenvix\nItem { property bool shown: WindowWatch.firstFrameShown }",
                  QUrl(QStringLiteral("file:///plain.qml")));
    std::unique_ptr<QObject> made(watched.create());
    std::unique_ptr<QObject> unwatched(plain.create());
    ASSERT_TRUE(made && unwatched) << watched.errorString().toStdString() << plain.errorString().toStdString();
    auto* root = qobject_cast<QQuickItem*>(made.get());
    auto* watch = root->findChild<WindowWatch*>(QStringLiteral("watch"));
    ASSERT_TRUE(watch);
    EXPECT_FALSE(root->property("shown").toBool()); // in no window

    QQuickWindow window;
    window.resize(40, 40);
    root->setParentItem(window.contentItem());
    EXPECT_FALSE(watch->firstFrameShown());
    EXPECT_FALSE(root->property("shown").toBool());
    QQuickWindow other;
    qobject_cast<QQuickItem*>(unwatched.get())->setParentItem(other.contentItem());
    EXPECT_TRUE(unwatched->property("shown").toBool());

    std::atomic<bool> swapped = false; // told on the render thread
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    QSignalSpy shown(watch, &WindowWatch::firstFrameShownChanged);
    window.show();
    ASSERT_TRUE(shown.wait(5000));
    EXPECT_TRUE(swapped);
    EXPECT_TRUE(watch->firstFrameShown());
    EXPECT_TRUE(root->property("shown").toBool());
    EXPECT_EQ(shown.size(), 1);
}

} // namespace
} // namespace brx

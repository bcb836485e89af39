// The tray's drop-down watches its own window, so that its live drawing
// (working pulses, the sections' motion) runs while it is in use and rests
// once it is left.
#include "shell/DropDownPanel.h"

#include "model/OwnedModel.h"
#include "tests/support/ModelEnv.h"
#include "ui/WindowWatch.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(TrayPanelWatch, TheDropDownIsInUseWhileItIsTheActiveWindow) {
    test::ModelWorld world;
    OwnedModel owned{world.env()};
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    shell::DropDownPanel panel(*owned, &engine);
    panel.showBeside(QRect(20, 20, 1, 1));
    ASSERT_TRUE(panel.rootObject());
    const WindowWatch* watch = nullptr;
    for (int i = 0; i < 50 && !(watch = WindowWatch::of(&panel)); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(watch) << "the drop-down watches its window";
    panel.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    for (int i = 0; i < 50 && !watch->inUse(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(watch->inUse());
    EXPECT_EQ(panel.rootObject()->findChildren<WindowWatch*>().size(), 1);
}

} // namespace
} // namespace brx

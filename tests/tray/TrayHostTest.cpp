// The tray icon on a desktop with a tray: trayer on a throwaway Xvfb display
// (tests/run-with-xvfb.sh --tray-host) takes the icon in, its tool tip is the
// pill's text, and its menu's "Settings…" opens the settings window.
#include "shell/Tray.h"

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "platform/UserDefaults.h"
#include "shell/WindowRegistry.h"
#include "tests/support/Async.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "ui/ShowMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QWidget>
#include <optional>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace brx {
namespace {

// The X window that holds the tray icon's window, or none.
std::optional<Window> parentOf(Display* display, Window window) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return std::nullopt;
    if (children) XFree(children);
    return parent == root ? std::nullopt : std::optional<Window>(parent);
}

TEST(TrayHost, TheIconSitsInTheTrayWithThePillAsItsToolTip) {
    if (qEnvironmentVariableIsEmpty("BRENVIX_TRAY_HOST_TEST"))
        GTEST_SKIP() << "needs a tray: runs only under tests/run-with-xvfb.sh --tray-host";
    // trayer takes a moment to start.
    ASSERT_TRUE(test::spinUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));

    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).setLoops({test::loop("a"), test::loop("b")});
    test::LogCapture log;
    shell::Tray tray(model, {});
    EXPECT_FALSE(log.all().contains("No system tray")) << log.all().toStdString();
    EXPECT_TRUE(tray.icon().isVisible());
    EXPECT_EQ(tray.menuBarButton(), &tray.icon());
    EXPECT_FALSE(shell::Tray::menuBarIconHidden());
    EXPECT_EQ(tray.icon().toolTip(), coreState(model).pill().text);
    EXPECT_EQ(tray.icon().toolTip(), "2");

    // The icon's window is taken into the tray's window.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const auto embedded = [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->inherits("QSystemTrayIconSys") && parentOf(display, Window(widget->winId())))
                return true;
        return false;
    };
    EXPECT_TRUE(test::spinUntil(embedded, 10000));
    EXPECT_FALSE(tray.icon().geometry().isEmpty());
    XCloseDisplay(display);
    // The XEmbed tray tells the icon's place: a closing window flies there.
    ASSERT_TRUE(test::spinUntil([&] { return trayIconPlace().has_value(); }, 10000));
    EXPECT_EQ(*trayIconPlace(), tray.icon().geometry());
}

// On the X server, a window's picture flies into the icon the tray holds:
// a window of its own, above the others, gone once the follow-up runs.
TEST(TrayHost, AClosingWindowFliesIntoTheIcon) {
    if (qEnvironmentVariableIsEmpty("BRENVIX_TRAY_HOST_TEST"))
        GTEST_SKIP() << "needs a tray: runs only under tests/run-with-xvfb.sh --tray-host";
    ASSERT_TRUE(test::spinUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    shell::Tray tray(model, {});
    ASSERT_TRUE(test::spinUntil([&] { return trayIconPlace().has_value(); }, 10000));
    test::QmlWindow w(R"(import QtQuick
Window { width: 400; height: 300; visible: true; color: "steelblue" })");
    ASSERT_TRUE(w.window) << w.error;
    int ran = 0;
    bool flew = false;
    flyIntoMenuBarIcon(w.window, [&] { ++ran; });
    for (QWindow* window : QGuiApplication::topLevelWindows())
        flew = flew || (window->objectName() == u"flyIntoTrayIcon" && window->isVisible());
    EXPECT_TRUE(flew);
    EXPECT_EQ(ran, 0);
    ASSERT_TRUE(test::spinUntil([&] { return ran == 1; }, 5000));
}

TEST(TrayHost, TheIconsPlaceGoesWithTheTray) {
    if (qEnvironmentVariableIsEmpty("BRENVIX_TRAY_HOST_TEST"))
        GTEST_SKIP() << "needs a tray: runs only under tests/run-with-xvfb.sh --tray-host";
    ASSERT_TRUE(test::spinUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    {
        shell::Tray tray(model, {});
        ASSERT_TRUE(test::spinUntil([&] { return trayIconPlace().has_value(); }, 10000));
    }
    EXPECT_FALSE(trayIconPlace());
}

// The middle of the tray icon's window on the screen, once the tray holds it,
// as the X server has it (Qt learns the icon's place a moment later).
std::optional<QPoint> iconCentre(Display* display) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const Window window = Window(widget->winId());
        if (!widget->inherits("QSystemTrayIconSys") || !parentOf(display, window)) continue;
        XWindowAttributes attributes{};
        int x = 0, y = 0;
        Window child = 0;
        if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
            !XTranslateCoordinates(display, window, DefaultRootWindow(display), attributes.width / 2,
                                   attributes.height / 2, &x, &y, &child))
            return std::nullopt;
        return QPoint(x, y);
    }
    return std::nullopt;
}

// A click of `button` at `at` on the screen, as the user's pointer makes it.
void clickAt(Display* display, QPoint at, unsigned button) {
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}

TEST(TrayHost, TheMenusSettingsOpensTheSettingsWindow) {
    if (qEnvironmentVariableIsEmpty("BRENVIX_TRAY_HOST_TEST"))
        GTEST_SKIP() << "needs a tray: runs only under tests/run-with-xvfb.sh --tray-host";
    ASSERT_TRUE(test::spinUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));

    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    test::ModelWorld world;
    AppModelEnv env = world.env();
    env.defaults = &defaults;
    OwnedModel modelOwned(env);
    AppModel& model = *modelOwned;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    shell::WindowRegistry windows(engine, model);
    // Wired as the app wires its tray.
    shell::Tray tray(model, {.open = [&] { windows.open(QString::fromLatin1(shell::kMainWindow)); },
                             .settings = [&] { windows.open(QString::fromLatin1(shell::kSettingsWindow)); },
                             .quit = {}});

    // A right click on the icon in the tray opens its menu.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // The icon as the tray holds it, read again until Qt knows the same
    // place (where the panel opens: beside the icon); on a busy machine the
    // tray and Qt take their time.
    std::optional<QPoint> icon;
    ASSERT_TRUE(test::spinUntil(
        [&] {
            icon = iconCentre(display);
            return icon && tray.icon().geometry().contains(*icon);
        },
        20000))
        << "the tray did not take the icon in, or its place is not known";
    clickAt(display, *icon, 3);
    QMenu& menu = tray.menu();
    EXPECT_TRUE(test::spinUntil([&] { return menu.isVisible(); }, 10000)) << "a right click did not open the menu";
    QAction* settings = nullptr;
    for (QAction* action : menu.actions())
        if (action->text() == QStringLiteral("Settings\u2026"))
            settings = action;
    ASSERT_TRUE(settings);
    if (menu.isVisible())
        clickAt(display, menu.mapToGlobal(menu.actionGeometry(settings).center()), 1);
    const auto shown = [&] {
        QQuickWindow* window = windows.window(QString::fromLatin1(shell::kSettingsWindow));
        return window && window->isVisible() && window->isExposed();
    };
    EXPECT_TRUE(test::spinUntil(shown, 10000)) << "the menu's Settings… did not open the settings window";
    EXPECT_FALSE(menu.isVisible());
    XCloseDisplay(display);
}

} // namespace
} // namespace brx

// The tray icon on a desktop with a tray: trayer on a throwaway Xvfb display
// (tests/run-with-xvfb.sh --tray-host) takes the icon in, and its tool tip is
// the pill's text.
#include "shell/Tray.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "tests/support/Async.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QApplication>
#include <QWidget>
#include <optional>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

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

    AppModel model(test::modelEnv());
    model.core().setLoops({test::loop("a"), test::loop("b")});
    test::LogCapture log;
    shell::Tray tray(model, {});
    EXPECT_FALSE(log.all().contains("No system tray")) << log.all().toStdString();
    EXPECT_TRUE(tray.icon().isVisible());
    EXPECT_EQ(tray.menuBarButton(), &tray.icon());
    EXPECT_FALSE(shell::Tray::menuBarIconHidden());
    EXPECT_EQ(tray.icon().toolTip(), model.core().pill().text);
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
}

} // namespace
} // namespace brx

// The keys of the app's own windows, pressed on a real X server: Ctrl+Q
// quits from every kind of window, through the one ordered quit, and the
// state is written on the way out. Runs only where Qt draws its windows on
// the throwaway Xvfb display, inside a widgets application as the app does
// (the x11-windows test of CTest: tests/run-with-xvfb.sh with
// QT_QPA_PLATFORM=xcb).
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "shell/DropDownPanel.h"
#include "shell/Quit.h"
#include "shell/WindowRegistry.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"
#include "tests/x11/AppWindowsX11.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>
#include <memory>

namespace brx {
namespace {

using WindowKeysX11 = test::AppWindowsX11;

TEST_F(WindowKeysX11, CtrlQInEveryKindOfWindowQuitsAndWritesTheState) {
    struct Case {
        const char* window;
        // Opens the window and gives it.
        std::function<QWindow*(shell::WindowRegistry&, AppModel&)> open;
    };
    std::unique_ptr<shell::DropDownPanel> panel;
    const auto registered = [](const char* id) {
        return [id](shell::WindowRegistry& windows, AppModel&) -> QWindow* {
            return windows.open(QString::fromLatin1(id));
        };
    };
    const Case cases[] = {
        {"main", registered(shell::kMainWindow)},
        {"settings", registered(shell::kSettingsWindow)},
        {"welcome", registered(shell::kWelcomeWindow)},
        {"the tray's panel",
         [&panel](shell::WindowRegistry&, AppModel& model) -> QWindow* {
             panel = std::make_unique<shell::DropDownPanel>(model);
             panel->showBeside(QRect(20, 20, 1, 1));
             return panel.get();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const QString folder = home() + QStringLiteral("/data-") + QString::number(&c - cases);
        ASSERT_TRUE(QDir().mkpath(folder));
        test::ServedModel served(&secrets, folder);
        AppModel& model = *served.model;
        addLoop(model, test::loop(QStringLiteral("gmail:1")));
        shell::Quit quit(model);
        quit.install();
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        shell::WindowRegistry windows(engine, model);

        QWindow* window = c.open(windows, model);
        ASSERT_TRUE(window);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        const qint64 writes = coreState(model).stateFile.writes;

        // Ctrl+Q once the event loop runs; the quit's end leaves the loop.
        QTimer::singleShot(0, [&] {
            press(XK_Control_L, true);
            press(XK_q, true);
            press(XK_q, false);
            press(XK_Control_L, false);
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(5000);
        EXPECT_EQ(QCoreApplication::exec(), 0) << "no quit within 5 seconds";
        EXPECT_TRUE(quit.isFinished());
        EXPECT_GT(coreState(model).stateFile.writes, writes);
        ASSERT_TRUE(coreState(model).stateFile.url);
        EXPECT_TRUE(QFileInfo::exists(*coreState(model).stateFile.url));
        panel.reset();
    }
}

} // namespace
} // namespace brx

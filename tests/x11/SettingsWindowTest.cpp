// Reaching the settings window from the main window on a real X server: the
// menu bar's "Settings…" clicked with the pointer and Ctrl+, pressed on the
// keyboard each open it, and a tab asked for while it is open shows at its
// size on the display. Runs only where Qt draws its windows on the throwaway
// Xvfb display (the x11-windows test of CTest: tests/run-with-xvfb.sh with
// QT_QPA_PLATFORM=xcb).
#include "model/AgentDecision.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/records/SetupSheet.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/OwnedModel.h"
#include "platform/UserDefaults.h"
#include "platform/X11FloatingPanel.h"
#include "shell/WindowRegistry.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/x11/AppWindowsX11.h"
#include "windows/AccountSettingsPage.h"
#include "windows/OwnKeys.h"
#include "windows/ServerReadingSection.h"
#include "windows/SettingsView.h"

#include <QApplication>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>
#include <memory>

namespace brx {
namespace {

class SettingsWindowX11 : public test::AppWindowsX11 {
  protected:
    void SetUp() override {
        AppWindowsX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        AppModelEnv env = world.env();
        env.defaults = &defaults;
        model = makeModel(env);
        windows = std::make_unique<shell::WindowRegistry>(engine, *model);
    }
    void TearDown() override {
        windows.reset();
        model.reset();
        AppWindowsX11::TearDown();
    }

    // A click of the left button at the middle of `item`, on the screen.
    void click(QQuickItem* item) {
        const QPoint at = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
    }
    // The height of `window` as the X server has it.
    int heightOnDisplay(QWindow* window) {
        XSync(display, False);
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, Window(window->winId()), &attributes))
            return -1;
        return attributes.height;
    }

    QQuickWindow* openMain() {
        QQuickWindow* main = windows->open(QString::fromLatin1(shell::kMainWindow));
        if (!main)
            return nullptr;
        main->requestActivate();
        return QTest::qWaitForWindowActive(main) ? main : nullptr;
    }
    QQuickWindow* settingsShown() const {
        QQuickWindow* settings = windows->window(QString::fromLatin1(shell::kSettingsWindow));
        return settings && settings->isVisible() && settings->isExposed() ? settings : nullptr;
    }

    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    test::ModelWorld world;
    ModelHolder model;
    QQmlEngine engine;
    std::unique_ptr<shell::WindowRegistry> windows;
};

// The `index`th child (menu bar item or menu item) of a Qt Quick container.
QQuickItem* itemAt(QObject* container, int index) {
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(container, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
    return item;
}

TEST_F(SettingsWindowX11, TheMenuBarAndCtrlCommaEachOpenTheSettingsWindow) {
    struct Case {
        const char* way;
        std::function<void(QQuickWindow& main)> act;
    };
    const Case cases[] = {
        {"the first menu's Settings… clicked",
         [this](QQuickWindow& main) {
             QObject* bar = nullptr;
             for (QObject* o : main.findChildren<QObject*>())
                 if (o->inherits("QQuickMenuBar"))
                     bar = o;
             ASSERT_TRUE(bar);
             QObject* menu = QQmlListReference(bar, "menus").at(0);
             ASSERT_TRUE(menu);
             QQuickItem* title = itemAt(bar, 0);
             ASSERT_TRUE(title);
             click(title);
             ASSERT_TRUE(test::spinUntil([&] { return menu->property("opened").toBool(); }))
                 << "a click on the menu's title did not open it";
             QQuickItem* entry = itemAt(menu, 0);
             ASSERT_TRUE(entry);
             EXPECT_EQ(entry->property("text").toString(), QStringLiteral("Settings\u2026"));
             click(entry);
         }},
        {"Ctrl+, pressed",
         [this](QQuickWindow&) {
             press(XK_Control_L, true);
             press(XK_comma, true);
             press(XK_comma, false);
             press(XK_Control_L, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        QQuickWindow* main = openMain();
        ASSERT_TRUE(main) << "the main window did not become active";
        ASSERT_FALSE(settingsShown());
        c.act(*main);
        EXPECT_TRUE(test::spinUntil([&] { return settingsShown() != nullptr; }))
            << "the settings window did not open";
        if (QQuickWindow* settings = settingsShown())
            settings->close();
        ASSERT_TRUE(test::spinUntil([&] { return settingsShown() == nullptr; }));
    }
}

TEST_F(SettingsWindowX11, ATabAskedForWhileOpenShowsAtItsSizeOnTheDisplay) {
    QQuickWindow* settings = windows->open(QString::fromLatin1(shell::kSettingsWindow));
    ASSERT_TRUE(settings);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    auto* view = qvariant_cast<windows::SettingsView*>(settings->property("view"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->currentPage(), QStringLiteral("GeneralSettings"));
    EXPECT_TRUE(test::spinUntil([&] { return heightOnDisplay(settings) == view->tabBarHeight() + 560; }))
        << heightOnDisplay(settings);

    listState(*model).setSettingsTab(QStringLiteral("accounts"));
    EXPECT_EQ(view->currentPage(), QStringLiteral("AccountSettings"));
    EXPECT_TRUE(test::spinUntil([&] { return heightOnDisplay(settings) == view->tabBarHeight() + 640; }))
        << heightOnDisplay(settings);
}

// Closing the settings window ends what its accounts page had open; opened
// again, the page starts afresh and opens the setup asked for meanwhile.
TEST_F(SettingsWindowX11, TheAccountsPageStartsAfreshEachTimeItsWindowOpens) {
    listState(*model).setSettingsTab(QStringLiteral("accounts"));
    QQuickWindow* settings = windows->open(QString::fromLatin1(shell::kSettingsWindow));
    ASSERT_TRUE(settings);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    auto* page = qvariant_cast<windows::AccountSettingsPage*>(settings->property("accountsPage"));
    ASSERT_TRUE(page);
    page->press(page->keyOf(QStringLiteral("Another app"), QStringLiteral("Other app\u2026")));
    ASSERT_TRUE(page->alertShown());

    settings->close();
    ASSERT_TRUE(test::spinUntil([&] { return settingsShown() == nullptr; }));
    listState(*model).setPendingSetup(SetupSheet::slack);
    ASSERT_EQ(windows->open(QString::fromLatin1(shell::kSettingsWindow)), settings);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    EXPECT_FALSE(page->alertShown());
    EXPECT_EQ(page->setup(), SetupSheet::slack);
    EXPECT_EQ(listState(*model).pendingSetup(), std::nullopt);
}

// The Advanced tab keeps the service's list of mailboxes current only while
// its window is on the screen: closing the window ends the watch, opening it
// again starts it anew.
TEST_F(SettingsWindowX11, TheServerReadingWatchEndsWithItsWindow) {
    defaults.set(QStringLiteral("BrenvixServerReading"), true);
    listState(*model).setSettingsTab(QStringLiteral("advanced"));
    QQuickWindow* settings = windows->open(QString::fromLatin1(shell::kSettingsWindow));
    ASSERT_TRUE(settings);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    const auto watching = [settings] {
        for (const windows::ServerReadingSection* section : settings->findChildren<windows::ServerReadingSection*>())
            if (section->watching())
                return true;
        return false;
    };
    EXPECT_TRUE(test::spinUntil(watching));

    settings->close();
    ASSERT_TRUE(test::spinUntil([&] { return settingsShown() == nullptr; }));
    EXPECT_FALSE(watching());
    ASSERT_EQ(windows->open(QString::fromLatin1(shell::kSettingsWindow)), settings);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    EXPECT_TRUE(test::spinUntil(watching));
}

// A key typed in the Advanced tab and never committed is stored when the
// settings window closes.
TEST_F(SettingsWindowX11, ClosingTheWindowStoresAKeyTypedAndNotCommitted) {
    listState(*model).setSettingsTab(QStringLiteral("advanced"));
    QQuickWindow* settings = windows->open(QString::fromLatin1(shell::kSettingsWindow));
    ASSERT_TRUE(settings);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    const QList<windows::OwnKeys*> keys = settings->findChildren<windows::OwnKeys*>();
    ASSERT_EQ(keys.size(), 1);
    keys.front()->type(int(windows::KeyField::openAI), QStringLiteral("sk-typed "));

    settings->close();
    ASSERT_TRUE(test::spinUntil([&] { return settingsShown() == nullptr; }));
    EXPECT_EQ(secret(*model, QStringLiteral("openai_api_key")), QStringLiteral("sk-typed"));
}

// With the setting to stay in the task bar off, the settings window leaves
// the task bar while the main window is closed and comes back with it.
TEST_F(SettingsWindowX11, OtherWindowsLeaveTheTaskBarWhileTheAppLivesInTheTray) {
    coreState(*model).mutatePrefs([](Preferences& p) { p.showInDock = false; });
    QQuickWindow* main = openMain();
    ASSERT_TRUE(main);
    QQuickWindow* settings = windows->open(QString::fromLatin1(shell::kSettingsWindow));
    ASSERT_TRUE(settings);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    EXPECT_FALSE(skipsTaskBar(*settings));

    main->close();
    EXPECT_TRUE(test::spinUntil([&] { return skipsTaskBar(*settings); })) << "the main window's close left it";
    EXPECT_FALSE(skipsTaskBar(*main)) << "the main window is never kept out";

    ASSERT_TRUE(openMain());
    EXPECT_TRUE(test::spinUntil([&] { return !skipsTaskBar(*settings); })) << "the main window's return";

    // A window shown while the app lives in the tray leaves it at once.
    settings->close();
    main->close();
    ASSERT_TRUE(test::spinUntil([&] { return !listState(*model).mainWindowIsOpen(); }));
    settings = windows->open(QString::fromLatin1(shell::kSettingsWindow));
    ASSERT_TRUE(settings);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    EXPECT_TRUE(test::spinUntil([&] { return skipsTaskBar(*settings); }));
}

} // namespace
} // namespace brx

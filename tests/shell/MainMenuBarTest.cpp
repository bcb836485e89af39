// The menu bar in a real window: its shortcuts act on the model, and plain
// letters stay quiet while the user types in a text field.
#include "shell/MenuBar.h"

#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/MenuState.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "ui/ShowMainWindow.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

namespace brx {
namespace {

class MainMenuBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = true; });
        Loop a = test::loop(QStringLiteral("a"));
        coreState(model).setLoops({a});
        coreState(model).setFocusedLoopID(QStringLiteral("a"));
        // The plan of the day has begun: the card keys are not held back.
        dayState(model).setPlanStartedDay(Calendar::current().dayNumber(coreState(model).exactNow));
        listState(model).mutateMenu(
            [](MenuState& m) { m.itemPanel = m.listHasKeys = m.sidebarShown = true; });
        MenuBar::shared().bind(model);

        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(QByteArray(R"(import QtQuick
import QtQuick.Controls.Basic
import Brenvix
Window {
    width: 400; height: 200; visible: true
    property alias field: field
    property alias other: other
    MainMenuBar { id: bar; width: parent.width }
    TextField { id: field; y: 60; width: 200 }
    Item { id: other; y: 120; width: 10; height: 10; activeFocusOnTab: true }
)") + (watched() ? "    WindowWatch {}\n}" : "}"),
                          QUrl(QStringLiteral("file:///menubar.qml")));
        made.reset(component.create());
        ASSERT_TRUE(made) << component.errorString().toStdString();
        window = qobject_cast<QQuickWindow*>(made.get());
        ASSERT_TRUE(window);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
    }
    // The window holds a watch, as the program's windows do, which tells
    // when its first frame is up.
    virtual bool watched() const { return false; }
    void TearDown() override {
        made.reset();
        listState(model).mutateMenu([](MenuState& m) { m = MenuState{}; });
    }
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QQuickItem* item(const char* name) { return qvariant_cast<QQuickItem*>(window->property(name)); }
    // The bar of menus in the window.
    QObject* menuBar() {
        QObject* bar = nullptr;
        for (QObject* o : made->findChildren<QObject*>())
            if (o->inherits("QQuickMenuBar"))
                bar = o;
        return bar;
    }
    // The window-wide shortcut of `sequence`.
    QObject* shortcut(const QString& sequence) {
        for (QObject* o : made->findChildren<QObject*>())
            if (o->inherits("QQuickShortcut") && o->property("sequence").toString() == sequence)
                return o;
        return nullptr;
    }

    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    QQmlEngine engine;
    std::unique_ptr<QObject> made;
    QQuickWindow* window = nullptr;
};

TEST_F(MainMenuBarTest, TypingDIntoAFieldMarksNothingDone) {
    EXPECT_TRUE(listState(model).menu().windowKey);
    QQuickItem* field = item("field");
    field->forceActiveFocus();
    settle();
    QTest::keyClick(window, Qt::Key_D);
    settle();
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("d"));
    EXPECT_FALSE(listState(model).menu().pressAsked);
    // Held back while typing, whatever the field does with the key.
    ASSERT_TRUE(shortcut(QStringLiteral("D")));
    EXPECT_FALSE(shortcut(QStringLiteral("D"))->property("enabled").toBool());
    EXPECT_TRUE(shortcut(QStringLiteral("Ctrl+3"))->property("enabled").toBool());

    // Ctrl shortcuts still work from the field.
    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_3, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(listState(model).historyOpen());

    listState(model).setHistoryOpen(false);
    item("other")->forceActiveFocus();
    settle();
    EXPECT_TRUE(shortcut(QStringLiteral("D"))->property("enabled").toBool());
    QTest::keyClick(window, Qt::Key_D);
    settle();
    ASSERT_TRUE(listState(model).menu().pressAsked);
    EXPECT_EQ(listState(model).menu().pressAsked->key, ListKey::of(ListKey::Kind::done));
}

TEST_F(MainMenuBarTest, ACommandThatIsOffDoesNothing) {
    listState(model).mutateMenu([](MenuState& m) { m.listHasKeys = false; });
    settle();
    item("other")->forceActiveFocus();
    settle();
    QTest::keyClick(window, Qt::Key_D);
    settle();
    EXPECT_FALSE(listState(model).menu().pressAsked);
    EXPECT_FALSE(MenuBar::shared().trigger(int(MenuCommand::done)));
    EXPECT_FALSE(MenuBar::shared().trigger(99));
}

TEST_F(MainMenuBarTest, SettingsComesFirstOnTheBarAndCtrlCommaOpensIt) {
    std::vector<QString> opened;
    setKeptOpenWindow([&](const QString& id) { opened.push_back(id); });
    QObject* bar = menuBar();
    ASSERT_TRUE(bar);
    const QQmlListReference menus(bar, "menus");
    QStringList titles;
    for (qsizetype i = 0; i < menus.count(); ++i)
        titles << menus.at(i)->property("title").toString();
    EXPECT_EQ(titles, (QStringList{"Brenvix", "Item", "Go", "Help"}));

    // From a field too.
    item("field")->forceActiveFocus();
    settle();
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    settle();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("settings")});
    setKeptOpenWindow({});
}

TEST_F(MainMenuBarTest, CtrlFOpensAskFromTheList) {
    ASSERT_FALSE(listState(model).paletteOpen());
    item("other")->forceActiveFocus();
    settle();
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(listState(model).paletteOpen());
}

// In a window that tells when its first frame is up, the commands' keys
// come with the frame after it, and then work as anywhere.
class MainMenuBarWatchedTest : public MainMenuBarTest {
  protected:
    bool watched() const override { return true; }
};

TEST_F(MainMenuBarWatchedTest, TheCommandsKeysWorkOnceTheFirstFrameIsUp) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return shortcut(QStringLiteral("Ctrl+F")) != nullptr; }, 2000));
    item("other")->forceActiveFocus();
    settle();
    QTest::keyClick(window, Qt::Key_D);
    settle();
    ASSERT_TRUE(listState(model).menu().pressAsked);
    EXPECT_EQ(listState(model).menu().pressAsked->key, ListKey::of(ListKey::Kind::done));
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(listState(model).paletteOpen());
    // And the keys that are no commands of the menus: Settings and Help.
    std::vector<QString> opened;
    setKeptOpenWindow([&](const QString& id) { opened.push_back(id); });
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Question);
    settle();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.front(), QStringLiteral("settings"));
    EXPECT_TRUE(listState(model).shortcutsOpen());
    setKeptOpenWindow({});
}

// A menu opened holds its entries, and the same ones each time it opens
// again.
TEST_F(MainMenuBarTest, AMenuOpenedHoldsItsEntriesOnce) {
    QObject* bar = menuBar();
    ASSERT_TRUE(bar);
    const QQmlListReference menus(bar, "menus");
    QObject* go = nullptr;
    for (qsizetype i = 0; i < menus.count(); ++i)
        if (menus.at(i)->property("title").toString() == QLatin1String("Go"))
            go = menus.at(i);
    ASSERT_TRUE(go);
    std::vector<QStringList> seen;
    for (int time = 0; time < 2; ++time) {
        QMetaObject::invokeMethod(go, "open");
        settle();
        ASSERT_TRUE(go->property("visible").toBool());
        QStringList titles;
        for (int i = 0; i < go->property("count").toInt(); ++i) {
            QQuickItem* entry = nullptr;
            QMetaObject::invokeMethod(go, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
            if (!entry)
                continue;
            titles << entry->property("text").toString();
            // Its title and its keys side by side: the menu is as wide as
            // its widest entry ("Ask about today" and its Ctrl+Shift+K).
            EXPECT_LE(entry->implicitWidth(), entry->width() + 0.5) << titles.last().toStdString();
        }
        seen.push_back(titles);
        QMetaObject::invokeMethod(go, "close");
        settle();
    }
    EXPECT_GT(seen[0].size(), 2);
    EXPECT_EQ(seen[0], seen[1]);
}

// Until a menu first opens it holds no entries, and the window none; opened
// by a click on its title or from the keyboard, it shows them, and each,
// clicked or chosen with the keys, runs its command.
TEST_F(MainMenuBarTest, EachMenuMakesItsEntriesAsItFirstOpensAndTheyRunTheirCommands) {
    std::vector<QString> opened;
    setKeptOpenWindow([&](const QString& id) { opened.push_back(id); });
    auto* bar = qobject_cast<QQuickItem*>(menuBar());
    ASSERT_TRUE(bar);
    const QQmlListReference menus(bar, "menus");
    ASSERT_EQ(menus.count(), 4);
    int entriesMade = 0;
    for (QObject* o : made->findChildren<QObject*>())
        entriesMade += o->inherits("QQuickMenuItem") || o->inherits("QQuickMenuSeparator");
    EXPECT_EQ(entriesMade, 0);

    const auto at = [](QObject* container, int index) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(container, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
        return item;
    };
    const auto click = [&](QQuickItem* item) {
        QTest::mouseClick(window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        settle();
    };
    const auto key = [&](Qt::Key k) {
        QTest::keyClick(window, k);
        settle();
    };
    const struct {
        int menu;
        bool byKeys; // else by the pointer
        const char* entry;
        std::function<bool()> ran;
    } cases[] = {
        {0, false, "Settings\u2026", [&] { return opened == std::vector<QString>{QStringLiteral("settings")}; }},
        {1, false, "Done",
         [&] {
             return listState(model).menu().pressAsked &&
                    listState(model).menu().pressAsked->key == ListKey::of(ListKey::Kind::done);
         }},
        {2, true, "Find", [&] { return listState(model).paletteOpen(); }},
        {3, true, "Brenvix Help", [&] { return listState(model).shortcutsOpen(); }},
    };
    for (const auto& c : cases) {
        QObject* menu = menus.at(c.menu);
        SCOPED_TRACE(menu->property("title").toString().toStdString());
        EXPECT_EQ(menu->property("count").toInt(), 0);
        QSignalSpy drawn(window, &QQuickWindow::frameSwapped);
        if (c.byKeys) { // the arrows along the bar to its title, then down
            bar->forceActiveFocus();
            for (int i = 0; i < 8 && !at(bar, c.menu)->property("highlighted").toBool(); ++i)
                key(Qt::Key_Right);
            key(Qt::Key_Down);
        } else {
            click(at(bar, c.menu));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 2000));
        int index = -1;
        for (int i = 0; i < menu->property("count").toInt() && index < 0; ++i)
            if (at(menu, i) && at(menu, i)->property("text").toString() == QString::fromUtf8(c.entry))
                index = i;
        ASSERT_GE(index, 0) << "no entry " << c.entry;
        EXPECT_FALSE(c.ran());
        if (c.byKeys) {
            for (int i = 0; i < 30 && menu->property("currentIndex").toInt() != index; ++i)
                key(Qt::Key_Down);
            key(Qt::Key_Return);
        } else { // once the open menu is drawn
            ASSERT_TRUE(QTest::qWaitFor([&] { return drawn.count() > 0; }, 2000));
            click(at(menu, index));
        }
        EXPECT_TRUE(c.ran()) << c.entry;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 2000));
    }
    setKeptOpenWindow({});
}

} // namespace
} // namespace brx

// The menu bar in a real window: its shortcuts act on the model, and plain
// letters stay quiet while the user types in a text field.
#include "shell/MenuBar.h"

#include "model/AppModel.h"
#include "model/records/CalendarDayNumber.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/records/MenuState.h"
#include "shell/ShowMainWindow.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace brx {
namespace {

class MainMenuBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        model.core().mutatePrefs([](Preferences& p) { p.glassSea = true; });
        Loop a = test::loop(QStringLiteral("a"));
        model.core().setLoops({a});
        model.core().setFocusedLoopID(QStringLiteral("a"));
        // The plan of the day has begun: the card keys are not held back.
        model.day().setPlanStartedDay(Calendar::current().dayNumber(model.core().exactNow));
        model.list().mutateMenu([](MenuState& m) { m.itemPanel = m.listHasKeys = m.sidebarShown = true; });
        MenuBar::shared().bind(model);

        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(import QtQuick
import QtQuick.Controls
import Brenvix
Window {
    width: 400; height: 520; visible: true
    property alias field: field
    property alias other: other
    MainMenuBar { id: bar; width: parent.width }
    TextField { id: field; y: 60; width: 200 }
    Item { id: other; y: 120; width: 10; height: 10; activeFocusOnTab: true }
})",
                          QUrl(QStringLiteral("file:///menubar.qml")));
        made.reset(component.create());
        ASSERT_TRUE(made) << component.errorString().toStdString();
        window = qobject_cast<QQuickWindow*>(made.get());
        ASSERT_TRUE(window);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
    }
    void TearDown() override {
        made.reset();
        model.list().mutateMenu([](MenuState& m) { m = MenuState{}; });
    }
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QQuickItem* item(const char* name) { return qvariant_cast<QQuickItem*>(window->property(name)); }
    // The window-wide shortcut of `sequence`.
    QObject* shortcut(const QString& sequence) {
        for (QObject* o : made->findChildren<QObject*>())
            if (o->inherits("QQuickShortcut") && o->property("sequence").toString() == sequence)
                return o;
        return nullptr;
    }

    AppModel model{test::modelEnv()};
    QQmlEngine engine;
    std::unique_ptr<QObject> made;
    QQuickWindow* window = nullptr;
};

TEST_F(MainMenuBarTest, TypingDIntoAFieldMarksNothingDone) {
    EXPECT_TRUE(model.list().menu().windowKey);
    QQuickItem* field = item("field");
    field->forceActiveFocus();
    settle();
    QTest::keyClick(window, Qt::Key_D);
    settle();
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("d"));
    EXPECT_FALSE(model.list().menu().pressAsked);
    // Held back while typing, whatever the field does with the key.
    ASSERT_TRUE(shortcut(QStringLiteral("D")));
    EXPECT_FALSE(shortcut(QStringLiteral("D"))->property("enabled").toBool());
    EXPECT_TRUE(shortcut(QStringLiteral("Ctrl+3"))->property("enabled").toBool());

    // Ctrl shortcuts still work from the field.
    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_3, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(model.list().historyOpen());

    model.list().setHistoryOpen(false);
    item("other")->forceActiveFocus();
    settle();
    EXPECT_TRUE(shortcut(QStringLiteral("D"))->property("enabled").toBool());
    QTest::keyClick(window, Qt::Key_D);
    settle();
    ASSERT_TRUE(model.list().menu().pressAsked);
    EXPECT_EQ(model.list().menu().pressAsked->key, ListKey::of(ListKey::Kind::done));
}

TEST_F(MainMenuBarTest, ACommandThatIsOffDoesNothing) {
    model.list().mutateMenu([](MenuState& m) { m.listHasKeys = false; });
    settle();
    item("other")->forceActiveFocus();
    settle();
    QTest::keyClick(window, Qt::Key_D);
    settle();
    EXPECT_FALSE(model.list().menu().pressAsked);
    EXPECT_FALSE(MenuBar::shared().trigger(int(MenuCommand::done)));
    EXPECT_FALSE(MenuBar::shared().trigger(99));
}

TEST_F(MainMenuBarTest, SettingsComesFirstOnTheBarAndCtrlCommaOpensIt) {
    std::vector<QString> opened;
    setKeptOpenWindow([&](const QString& id) { opened.push_back(id); });
    QObject* bar = nullptr;
    for (QObject* o : made->findChildren<QObject*>())
        if (o->inherits("QQuickMenuBar"))
            bar = o;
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


// The title of the bar's menu, the menu itself and where its title sits.
struct BarMenu {
    QQuickItem* title = nullptr;
    QObject* menu = nullptr;
};

TEST_F(MainMenuBarTest, ATitleClickedOpensItsMenuWhateverWasOpenBefore) {
    // No item in focus: the Item menu still opens, its entries off.
    model.core().setFocusedLoopID(std::nullopt);
    settle();
    std::map<QString, BarMenu> bar;
    for (QObject* o : made->findChildren<QObject*>())
        if (o->inherits("QQuickMenuBarItem")) {
            auto* title = qobject_cast<QQuickItem*>(o);
            bar[o->property("text").toString()] = {title, qvariant_cast<QObject*>(o->property("menu"))};
        }
    ASSERT_EQ(bar.size(), 4u);
    const auto openMenus = [&] {
        QStringList open;
        for (const auto& [title, m] : bar)
            if (m.menu && m.menu->property("opened").toBool())
                open << title;
        return open.join(u',');
    };
    const auto click = [&](const QString& title) {
        QQuickItem* t = bar[title].title;
        const QPoint at = t->mapToScene(QPointF(t->width() / 2, t->height() / 2)).toPoint();
        // The pointer comes to the title before it presses, as a hand's does.
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        settle();
        return openMenus();
    };
    const struct {
        const char* click;
        const char* open;
    } steps[] = {
        {"Item", "Item"}, {"Item", ""},  {"Item", "Item"}, {"Go", "Go"},    {"Item", "Item"},
        {"Help", "Help"}, {"Go", "Go"},  {"Go", ""},       {"Brenvix", "Brenvix"},
    };
    for (const auto& s : steps)
        EXPECT_EQ(click(QString::fromUtf8(s.click)).toStdString(), s.open) << "after a click on " << s.click;

    // The pointer on an entry that is off: its reason shows beside it.
    EXPECT_EQ(click(QStringLiteral("Item")).toStdString(), "Item");
    QObject* itemMenu = bar[QStringLiteral("Item")].menu;
    QQuickItem* done = nullptr;
    for (int i = 0; i < itemMenu->property("count").toInt() && !done; ++i) {
        QQuickItem* entry = nullptr;
        QMetaObject::invokeMethod(itemMenu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
        if (entry && entry->property("text").toString() == u"Done")
            done = entry;
    }
    ASSERT_TRUE(done);
    EXPECT_FALSE(done->isEnabled());
    // The menu lays its entries out under the title as the window draws it.
    QQuickItem* itemTitle = bar[QStringLiteral("Item")].title;
    const double underTitle = itemTitle->mapToScene(QPointF(0, itemTitle->height())).y();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return done->mapToScene(QPointF(0, 0)).y() > underTitle + done->height(); }));
    QTest::mouseMove(window, done->mapToScene(QPointF(done->width() / 2, done->height() / 2)).toPoint());
    // The reason is drawn beside the menu, level with the entry, once the
    // window has followed the pointer.
    auto* paper = itemMenu->property("background").value<QQuickItem*>();
    ASSERT_TRUE(paper);
    QQuickItem* why = nullptr;
    const auto shownReason = [&] {
        for (QQuickItem* item : paper->findChildren<QQuickItem*>())
            if (item->inherits("QQuickText") && item->isVisible() &&
                item->property("text").toString() == u"Pick an item in the list first")
                why = item;
        return why != nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor(shownReason)) << "the reason shows";
    EXPECT_NEAR(why->mapToScene(QPointF(0, why->height() / 2)).y(),
                done->mapToScene(QPointF(0, done->height() / 2)).y(), 2);
    click(QStringLiteral("Item"));
    // Escape closes it; the next click opens a menu again.
    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    EXPECT_EQ(openMenus().toStdString(), "");
    EXPECT_EQ(click(QStringLiteral("Item")).toStdString(), "Item");
    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    EXPECT_EQ(click(QStringLiteral("Go")).toStdString(), "Go");
}

} // namespace
} // namespace brx

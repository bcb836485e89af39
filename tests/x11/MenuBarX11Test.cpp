// The main window's menu bar under a real pointer on an X server: a click on
// a title opens its menu whatever was open before, and closes it when it is
// the one open, also after Escape closed a menu with the pointer still on
// its title; an entry that is off says why while the pointer is on it. Runs
// only where Qt draws its windows on the throwaway Xvfb display (the
// x11-windows test of CTest).
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "shell/WindowRegistry.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/x11/AppWindowsX11.h"

#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <memory>

namespace brx {
namespace {

QQuickItem* itemAt(QObject* container, int index) {
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(container, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
    return item;
}

class MenuBarX11 : public test::AppWindowsX11 {
  protected:
    void SetUp() override {
        AppWindowsX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        model = makeModel(world.env());
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.glassSea = true;
            p.hasOnboarded = true;
            p.demoMode = false;
        });
        windows = std::make_unique<shell::WindowRegistry>(engine, *model);
    }
    void TearDown() override {
        windows.reset();
        model.reset();
        AppWindowsX11::TearDown();
    }

    // The pointer to the middle of `item` on the screen, and a click there
    // when `press`; the pointer stays where it was put.
    void point(QQuickItem* item, bool press) {
        const QPoint at = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
        if (press) {
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
        }
        XSync(display, False);
    }

    test::ModelWorld world;
    ModelHolder model;
    QQmlEngine engine;
    std::unique_ptr<shell::WindowRegistry> windows;
};

TEST_F(MenuBarX11, ATitleClickedOpensItsMenuWhateverWasOpenBefore) {
    QQuickWindow* main = windows->open(QString::fromLatin1(shell::kMainWindow));
    ASSERT_TRUE(main);
    main->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QObject* bar = nullptr;
    for (QObject* o : main->findChildren<QObject*>())
        if (o->inherits("QQuickMenuBar"))
            bar = o;
    ASSERT_TRUE(bar);
    const QQmlListReference menus(bar, "menus");
    ASSERT_EQ(menus.count(), 4);
    const QStringList titles{QStringLiteral("Brenvix"), QStringLiteral("Item"), QStringLiteral("Go"),
                             QStringLiteral("Help")};
    const auto openMenus = [&] {
        QStringList open;
        for (int i = 0; i < 4; ++i)
            if (menus.at(i)->property("opened").toBool())
                open << titles[i];
        return open.join(u',');
    };
    const auto click = [&](int index, const char* expected) {
        point(itemAt(bar, index), true);
        EXPECT_TRUE(test::spinUntil([&] { return openMenus() == QLatin1String(expected); }))
            << "after a click on " << titles[index].toStdString() << " the open menus are \""
            << openMenus().toStdString() << "\", not \"" << expected << "\"";
    };
    const auto escape = [&] {
        press(XK_Escape, true);
        press(XK_Escape, false);
        EXPECT_TRUE(test::spinUntil([&] { return openMenus().isEmpty(); }));
    };

    // Nothing is picked: the Item menu still opens.
    click(1, "Item");
    escape();
    click(1, "Item");
    click(2, "Go");
    click(2, "");
    click(3, "Help");
    click(1, "Item");
    escape();
    click(2, "Go");
    click(1, "Item");

    // The pointer on an entry that is off: its reason shows beside it.
    QObject* itemMenu = menus.at(1);
    QQuickItem* done = nullptr;
    for (int i = 0; i < itemMenu->property("count").toInt() && !done; ++i)
        if (QQuickItem* entry = itemAt(itemMenu, i); entry && entry->property("text").toString() == u"Done")
            done = entry;
    ASSERT_TRUE(done);
    EXPECT_FALSE(done->isEnabled());
    point(done, false);
    auto* paper = itemMenu->property("background").value<QQuickItem*>();
    ASSERT_TRUE(paper);
    EXPECT_TRUE(test::spinUntil([&] {
        for (QQuickItem* item : paper->findChildren<QQuickItem*>())
            if (item->inherits("QQuickText") && item->isVisible() &&
                item->property("text").toString() == u"Pick an item in the list first")
                return true;
        return false;
    })) << "the reason shows";
    escape();
}

} // namespace
} // namespace brx

// The menu in a window of its own: where it goes on the screen, and that it
// opens as a popup window and closes on Escape, on a press outside it and on
// a choice, which it runs after closing.

#include "ui/WindowMenu.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brx::window_menu_test {
namespace {

TEST(WindowMenu, OpensAtThePointAndStaysOnTheScreen) {
    const QRect area(0, 30, 1000, 770); // a top bar of 30
    const struct {
        QPoint at;
        QPoint placed;
        const char* why;
    } cases[] = {
        {{100, 200}, {100, 200}, "room on every side: at the pointer"},
        {{950, 200}, {750, 200}, "near the right edge: left of the pointer"},
        {{100, 700}, {100, 700}, "just fits above the bottom"},
        {{100, 750}, {100, 650}, "near the bottom: above the pointer"},
        {{950, 790}, {750, 690}, "in the corner: both"},
        {{100, 10}, {100, 30}, "above the usable area: kept below the top bar"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowMenu::placed(QSize(200, 100), c.at, area), c.placed) << c.why;
    }
}

struct WindowMenuOpen : ::testing::Test {
    QQmlEngine engine;
    std::vector<int> chosen;
    WindowMenu menu{{WindowMenuEntry::item(QStringLiteral("Later"), QStringLiteral("clock"), 7), WindowMenuEntry::line(),
                     WindowMenuEntry::item(QStringLiteral("Copy & paste"), {}, 9)},
                    [this](int action) { chosen.push_back(action); }};

    void SetUp() override {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        menu.popupAt(&engine, QPoint(40, 50));
        ASSERT_TRUE(menu.isOpen());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.window()));
    }
};

TEST_F(WindowMenuOpen, IsAPopupWindowThatEscapeClosesChoosingNothing) {
    QQuickWindow* window = menu.window();
    EXPECT_TRUE(window->flags().testFlag(Qt::Popup));
    EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->position(), QPoint(40, 50));
    EXPECT_GE(window->width(), WindowMenu::minimumWidth());
    EXPECT_EQ(window->height(),
              int(2 * WindowMenu::padding() + 2 * WindowMenu::entryHeight() + WindowMenu::dividerHeight()));
    EXPECT_EQ(WindowMenu::current(), &menu);

    QSignalSpy closed(&menu, &WindowMenu::closed);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(closed.size(), 1);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(WindowMenu::current(), nullptr);
}

TEST_F(WindowMenuOpen, APressOutsideClosesItAndAClickOnAnEntryChoosesIt) {
    QTest::mouseClick(menu.window(), Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_FALSE(menu.isOpen());
    EXPECT_TRUE(chosen.empty());

    menu.popupAt(&engine, QPoint(40, 50));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.window()));
    const int lastEntry = int(WindowMenu::padding() + WindowMenu::entryHeight() + WindowMenu::dividerHeight() +
                              WindowMenu::entryHeight() / 2);
    QTest::mouseClick(menu.window(), Qt::LeftButton, {}, QPoint(60, lastEntry));
    EXPECT_FALSE(menu.isOpen()) << "the menu closes before its action runs";
    EXPECT_EQ(chosen, std::vector<int>{9});
}

TEST_F(WindowMenuOpen, OpeningAnotherMenuClosesThisOne) {
    WindowMenu other({WindowMenuEntry::item(QStringLiteral("Done"), {}, 1)}, [](int) {});
    other.popupAt(&engine, QPoint(300, 300));
    EXPECT_FALSE(menu.isOpen());
    EXPECT_TRUE(other.isOpen());
    EXPECT_EQ(WindowMenu::current(), &other);
}

} // namespace
} // namespace brx::window_menu_test

// The tray without a tray on the desktop (offscreen): the app runs on and
// says so; the tool tip and the menu follow the pill; a click opens the
// drop-down panel, and leaving it is a look at the list.
#include "shell/Tray.h"

#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "panel/PanelView.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "ui/ShowMainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QQuickItem>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

class TrayTest : public ::testing::Test {
  protected:
    void SetUp() override { test::setNow(model, now); }

    // `count` items, the last one added after the last look.
    void setItems(int count) {
        std::vector<Loop> loops;
        for (int i = 0; i < count; ++i) {
            Loop item = test::loop(QStringLiteral("item%1").arg(i));
            item.title = QStringLiteral("Item %1").arg(i);
            item.addedAt = i + 1 == count ? now - 60 : now - 3600;
            loops.push_back(item);
        }
        dayState(model).setLastLookedAt(now - 600);
        coreState(model).setLoops(loops);
    }

    const Timestamp now = test::local(test::kWednesday, 10, 0);
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
};

TEST_F(TrayTest, WithoutATrayTheAppRunsOnAndSaysSoInItsLog) {
    test::LogCapture log;
    shell::Tray tray(model, {});
    EXPECT_TRUE(log.all().contains("No system tray on this desktop")) << log.all().toStdString();
    EXPECT_FALSE(tray.icon().icon().isNull());
    EXPECT_EQ(tray.menuBarButton(), nullptr);
    EXPECT_TRUE(shell::Tray::menuBarIconHidden());
    // Nowhere for a closing window to fly into.
    EXPECT_FALSE(trayIconPlace());
}

TEST_F(TrayTest, TheToolTipAndTheMenuFollowThePill) {
    std::vector<QString> ran;
    shell::Tray tray(model, {.open = [&] { ran.push_back("open"); },
                             .settings = [&] { ran.push_back("settings"); },
                             .quit = [&] { ran.push_back("quit"); }});
    const auto lines = [&] {
        std::vector<QString> texts;
        for (const QAction* action : tray.menu().actions())
            texts.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    };
    EXPECT_EQ(tray.icon().toolTip(), "Brenvix");
    EXPECT_EQ(lines(), (std::vector<QString>{"Brenvix", "-", "Open", "Settings\u2026", "-", "Quit"}));
    EXPECT_FALSE(tray.menu().actions().front()->isEnabled());

    setItems(3);
    EXPECT_EQ(tray.icon().toolTip(), "3 \u2022");
    EXPECT_EQ(lines().front(), "3 \u2022");
    setItems(4);
    EXPECT_EQ(tray.icon().toolTip(), "4 \u2022");

    for (QAction* action : tray.menu().actions())
        if (action->isEnabled() && !action->isSeparator()) action->trigger();
    EXPECT_EQ(ran, (std::vector<QString>{"open", "settings", "quit"}));
}

TEST_F(TrayTest, AClickOpensThePanelAndLeavingItIsALook) {
    setItems(2);
    shell::Tray tray(model, {});
    ASSERT_TRUE(coreState(model).pill().hasNew);
    const auto opened = [&]() -> std::optional<Timestamp> {
        const auto& at = listState(model).listOpenedAt;
        const auto it = at.find(UsageEvent::Surface::panel);
        return it == at.end() ? std::nullopt : std::optional<Timestamp>(it->second);
    };
    // Starting with a tray is no opening of the list.
    EXPECT_FALSE(opened());

    tray.togglePanel();
    shell::DropDownPanel& panel = tray.panel();
    EXPECT_EQ(opened(), now);
    ASSERT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.flags().testFlag(Qt::FramelessWindowHint));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    // The list panel as the tray shows it: its own width, the cards that
    // need the user.
    ASSERT_TRUE(panel.rootObject());
    EXPECT_EQ(panel.rootObject()->width(), list::kTrayPanelWidth);
    EXPECT_FALSE(panel.panel().inWindow());
    EXPECT_EQ(test::ids(panel.panel().inputs().needsYou), (std::vector<QString>{"item0", "item1"}));

    // The user leaves the panel for another window: the look is recorded
    // and the panel goes.
    test::setNow(model, now + 5);
    QWindow other;
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(dayState(model).lastLookedAt(), now + 5);
    EXPECT_FALSE(coreState(model).pill().hasNew);

    // The click on the icon that took the focus from the panel does not open
    // it again.
    tray.togglePanel();
    EXPECT_FALSE(panel.isVisible());

    // Opened again later, the list counts as opened again.
    const Timestamp later = now + 3600;
    test::setNow(model, later);
    QTest::qWait(400);
    tray.togglePanel();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(opened(), later);
}

TEST(DropDownPanel, OpensBesideTheIconInsideTheScreen) {
    const QRect screen(0, 0, 1920, 1080);
    const QSize panel{320, 380};
    struct Case {
        const char* name;
        QRect anchor;
        QPoint at;
    };
    const std::vector<Case> cases = {
        {"under an icon at the top", {1000, 0, 24, 24}, {1012 - 160, 28}},
        {"above an icon at the bottom", {1000, 1056, 24, 24}, {1012 - 160, 1056 - 4 - 380}},
        {"pushed in from the right edge", {1900, 0, 20, 24}, {1920 - 320, 28}},
        {"pushed in from the left edge", {0, 1056, 24, 24}, {0, 1056 - 4 - 380}},
        {"under the pointer", {700, 300, 1, 1}, {700 - 159, 305}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shell::panelPosition(c.anchor, panel, screen), c.at);
    }
    // On a second screen the panel stays on it.
    EXPECT_EQ(shell::panelPosition({1930, 0, 24, 24}, panel, {1920, 0, 1280, 1024}), QPoint(1920, 28));
}

} // namespace
} // namespace brx

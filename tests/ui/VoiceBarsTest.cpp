#include "ui/VoiceBars.h"

#include "tests/support/FakeClock.h"
#include "tests/support/QmlWindow.h"

#include <QQuickItem>

#include <cmath>
#include <numbers>
#include <gtest/gtest.h>

namespace brx::voice_bars_test {
namespace {

TEST(VoiceBars, BarHeights) {
    struct Case {
        int index;
        double time, level;
        int count;
        double height;
        bool reduceMotion;
        double expected;
    };
    const Case cases[] = {
        // Silence leaves every bar at its floor.
        {0, 1.3, 0, 5, 14, false, 3},
        {4, 0.2, 0, 9, 16, false, 3},
        // Reduce motion: still at 40 % whatever the level.
        {2, 5, 0, 5, 14, true, 3 + 11 * 0.4},
        {0, 5, 1, 5, 14, true, 3 + 11 * 0.4},
        // The middle bar at t = 0: shape 1, wave 0.65 + 0.35 sin(3.4).
        {2, 0, 0.5, 5, 14, false, 3 + 11 * (0.5 * (0.65 + 0.35 * std::sin(3.4)) * 1.3)},
        // An outer bar: shape 1 - 0.6 * 2 / 3, wave 0.65 + 0.35 sin(0).
        {0, 0, 0.5, 5, 14, false, 3 + 11 * (0.6 * 0.5 * 0.65 * 1.3)},
        // A loud voice at the top of its wave is capped at the full height.
        {2, (std::numbers::pi / 2 - 3.4 + 2 * std::numbers::pi) / 9, 1, 5, 14, false, 14},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(voicebars::barHeight(c.index, c.time, c.level, c.count, c.height, c.reduceMotion), c.expected,
                    1e-9)
            << c.index << " " << c.level << " " << c.reduceMotion;
}

// Silence leaves every bar at its floor at 55 %; no bars draw nothing; the
// bars swing 30 times a second on the meter's own clock, and stand still at
// 40 % under reduced motion, where only their opacity follows the level.
TEST(VoiceBars, TheMeterRedrawsThirtyTimesASecondUnlessMotionIsReduced) {
    test::FakeClock clock{Timestamp{0}};
    VoiceBarsModel bars;
    bars.setClock(clock);
    bars.setCount(5);
    bars.setHeight(14);
    EXPECT_EQ(bars.heights(), QList<qreal>(5, 3.0));
    EXPECT_DOUBLE_EQ(bars.opacity(), 0.55);
    EXPECT_DOUBLE_EQ(bars.width(), 5 * 2.5 + 4 * 2);
    EXPECT_TRUE(bars.framesRunning());

    bars.setLevel(0.5);
    const QList<qreal> before = bars.heights();
    clock.advance(1.0 / 30);
    EXPECT_NE(bars.heights(), before);
    EXPECT_NEAR(bars.heights()[2], voicebars::barHeight(2, clock.now().seconds, 0.5, 5, 14, false), 1e-9);
    EXPECT_DOUBLE_EQ(bars.opacity(), 0.55 + 0.45 * 0.5);

    bars.setReduceMotion(true);
    EXPECT_FALSE(bars.framesRunning());
    EXPECT_EQ(bars.heights(), QList<qreal>(5, 3 + 11 * 0.4));
    bars.setLevel(1);
    EXPECT_EQ(bars.heights(), QList<qreal>(5, 3 + 11 * 0.4));
    EXPECT_DOUBLE_EQ(bars.opacity(), 1);

    bars.setReduceMotion(false);
    bars.setShown(false);
    EXPECT_FALSE(bars.framesRunning());
    bars.setShown(true);
    bars.setCount(0);
    EXPECT_TRUE(bars.heights().isEmpty());
    EXPECT_EQ(bars.width(), 0);
    EXPECT_FALSE(bars.framesRunning());
}

// The view draws the meter's bars: five capsules 3 points high at 55 % for
// silence, as wide as the meter says; no bars for a count of 0.
TEST(VoiceBarsView, DrawsItsBarsAndNothingForNoBars) {
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 200; height: 60; visible: true
    property Item five: five
    property Item none: none
    VoiceBars { id: five; y: 10; height: 14; count: 5; level: 0; color: "green" }
    VoiceBars { id: none; y: 40; height: 14; count: 0 }
})");
    ASSERT_TRUE(w.window) << w.error;
    w.layOut();
    const auto barsOf = [](QQuickItem* meter) {
        std::vector<QQuickItem*> bars;
        for (QQuickItem* row : meter->childItems())
            for (QQuickItem* bar : row->childItems())
                if (bar->isVisible() && bar->width() > 0)
                    bars.push_back(bar);
        return bars;
    };
    const std::vector<QQuickItem*> five = barsOf(w.item("five"));
    ASSERT_EQ(five.size(), 5u);
    for (QQuickItem* bar : five) {
        EXPECT_DOUBLE_EQ(bar->height(), 3);
        EXPECT_DOUBLE_EQ(bar->width(), 2.5);
        EXPECT_NEAR(bar->opacity(), 0.55, 1e-6);
    }
    EXPECT_DOUBLE_EQ(w.item("five")->implicitWidth(), 5 * 2.5 + 4 * 2);
    EXPECT_TRUE(barsOf(w.item("none")).empty());
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace brx::voice_bars_test

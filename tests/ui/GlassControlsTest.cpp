// The glass look's small controls: the sky pill's fades, the flat row's
// fill and the top of a header that grows down.
#include "ui/GlassControls.h"

#include <gtest/gtest.h>

namespace glass_controls_test {
using namespace brx;

TEST(GlassControls, PillFadesAndRowFills) {
    const struct {
        bool pressed, hovered;
        double fill;
    } pills[] = {{false, false, 1}, {false, true, 0.9}, {true, true, 0.7}, {true, false, 0.7}};
    for (const auto& p : pills)
        EXPECT_EQ(skyPillFillOpacity(p.pressed, p.hovered), p.fill) << p.pressed << p.hovered;
    EXPECT_EQ(skyPillOpacity(true), 1);
    EXPECT_EQ(skyPillOpacity(false), 0.6);

    const QColor ink(40, 50, 60);
    const struct {
        bool selected, hovering;
        float alpha;
    } rows[] = {{true, true, 0.12f}, {true, false, 0.12f}, {false, true, 0.06f}, {false, false, 0}};
    for (const auto& r : rows) {
        const QColor fill = flatRowFill(ink, r.selected, r.hovering);
        EXPECT_NEAR(fill.alphaF(), r.alpha, 0.005) << r.selected << r.hovering;
        EXPECT_EQ(fill.rgb(), ink.rgb());
    }
}

TEST(GlassControls, GrowingHeaderTopRoundsEachLineUp) {
    // Line heights as ascent + descent + leading.
    EXPECT_DOUBLE_EQ(lineHeight(12.4, 3.2, 0.4), 16);
    EXPECT_DOUBLE_EQ(growingHeaderTop(16, 27), 96 - 16 - 3 - 27);
    EXPECT_DOUBLE_EQ(growingHeaderTop(15.2, 26.01), 96 - 16 - 3 - 27);
}

} // namespace glass_controls_test

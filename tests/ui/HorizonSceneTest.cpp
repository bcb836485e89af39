// The horizon scene's numbers: the sky's stops, the seeded stars, and where
// the sun and the water line fall.
#include "ui/HorizonScene.h"

#include "ui/SeededDraws.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(HorizonScene, TheSkyRunsThroughItsThreeStopsAndClamps) {
    struct Case {
        double daylight;
        QColor top;
        QColor bottom;
    };
    const Case cases[] = {
        {-1, QColor(16, 20, 46), QColor(43, 36, 80)},
        {0, QColor(16, 20, 46), QColor(43, 36, 80)},
        {0.45, QColor(46, 53, 99), QColor(142, 95, 134)},
        {1, QColor(79, 116, 176), QColor(243, 177, 131)},
        {2, QColor(79, 116, 176), QColor(243, 177, 131)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daylight);
        EXPECT_EQ(horizonSkyColor(true, c.daylight).rgb(), c.top.rgb());
        EXPECT_EQ(horizonSkyColor(false, c.daylight).rgb(), c.bottom.rgb());
    }
    // Between stops, each channel on the straight line between them (to the
    // colour's 16-bit precision).
    const QColor halfway = horizonSkyColor(false, 0.725);
    EXPECT_NEAR(halfway.redF() * 255, (142 + 243) / 2.0, 0.01);
    EXPECT_NEAR(halfway.greenF() * 255, (95 + 177) / 2.0, 0.01);
    EXPECT_NEAR(halfway.blueF() * 255, (134 + 131) / 2.0, 0.01);
}

TEST(HorizonScene, TheStarsAreTheBrnvSequenceAtEverySize) {
    SeededDraws draws = SeededDraws::fromLetters("BRNV");
    for (const double expected : {0.9420, 0.9321, 0.9194, 0.1918})
        EXPECT_DOUBLE_EQ(draws.next(), expected);

    const std::vector<HorizonStar> small = horizonStars(QSizeF(100, 50));
    const std::vector<HorizonStar> large = horizonStars(QSizeF(1800, 418.5));
    ASSERT_EQ(small.size(), 38u);
    ASSERT_EQ(large.size(), 38u);
    EXPECT_DOUBLE_EQ(small[0].x, 94.2);
    EXPECT_DOUBLE_EQ(small[0].y, 0.9321 * 50 * 0.82);
    EXPECT_DOUBLE_EQ(small[0].diameter, (0.9194 * 1.1 + 0.5) * 2);
    EXPECT_DOUBLE_EQ(small[0].opacity, 0.1918 * 0.5 + 0.35);
    for (std::size_t i = 0; i < small.size(); ++i) {
        EXPECT_DOUBLE_EQ(large[i].x / 1800, small[i].x / 100);
        EXPECT_DOUBLE_EQ(large[i].diameter, small[i].diameter);
        EXPECT_GE(small[i].diameter, 1.0);
        EXPECT_LE(small[i].diameter, 3.2);
    }
    // Faint at the middle stop, gone in full day, full at night.
    EXPECT_NEAR(horizonStarsOpacity(0.45), 0.01, 1e-9);
    EXPECT_EQ(horizonStarsOpacity(2), 0);
    EXPECT_EQ(horizonStarsOpacity(-1), 1);
}

TEST(HorizonScene, TheSunSizesByTheShortSideAndRisesOutOfTheWater) {
    // Wide and short: by the height; narrow: by the width.
    EXPECT_DOUBLE_EQ(horizonGeometry(QSizeF(1000, 100), 0).sun, 38);
    EXPECT_DOUBLE_EQ(horizonGeometry(QSizeF(100, 1000), 0).sun, 20);

    const QSizeF frame(1800, 675);
    const HorizonGeometry rest = horizonGeometry(frame, 0);
    const double r = rest.sun;
    EXPECT_DOUBLE_EQ(rest.horizon, 0.62 * 675);
    // At rest 57.5 % of the disc shows above the water line.
    EXPECT_NEAR(rest.waterLine - (rest.sunY - r / 2), 0.575 * r, 1e-9);
    // Risen by one: the whole disc, its lowest point 0.22 r over the horizon.
    const HorizonGeometry risen = horizonGeometry(frame, 1);
    EXPECT_NEAR(risen.horizon - (risen.sunY + r / 2), 0.22 * r, 1e-9);
    EXPECT_DOUBLE_EQ(risen.restingY, rest.restingY);
}

} // namespace
} // namespace brx

// The glass sea: its resting clock, its height and easing, what a frame
// draws, the light on the water and the sun and moon over it, and that it
// draws no frame while it rests.
#include "ui/GlassSea.h"

#include "tests/support/FakeClock.h"
#include "tests/support/Moments.h"

#include <QImage>
#include <QPainter>
#include <QTimeZone>
#include <cmath>
#include <gtest/gtest.h>

namespace glass_sea_test {
using namespace brx;

TEST(GlassSea, RestingClockStandsStillAndGoesOnWithoutAJump) {
    const Timestamp t0{800000000};
    RestingClock clock = RestingClock::startingAt(t0);
    EXPECT_EQ(clock.reading(t0 + 50), t0.seconds);
    clock.resume(t0 + 10);
    EXPECT_EQ(clock.reading(t0 + 12), t0.seconds + 2);
    clock.rest(t0 + 20);
    clock.rest(t0 + 60); // already resting: the rest began at 20
    const double stopped = clock.reading(t0 + 120);
    EXPECT_EQ(stopped, t0.seconds + 10);
    // A rest of 100 s: the waves take up from the very phase they stopped.
    clock.resume(t0 + 120);
    EXPECT_EQ(clock.reading(t0 + 120), stopped);
    EXPECT_EQ(clock.reading(t0 + 121), stopped + 1);
    clock.resume(t0 + 130); // not resting: nothing
    EXPECT_EQ(clock.rested, 110);
}

TEST(GlassSea, WaterlineByHeight) {
    const std::pair<double, double> rows[] = {{0, 0.86}, {-1, 0.86}, {NAN, 0.86}, {1, 0.42}, {3, 0.42}, {0.5, 0.64}};
    for (const auto& [v, fraction] : rows)
        EXPECT_NEAR(waterlineFraction(v), fraction, 1e-12) << v;
}

TEST(GlassSea, HeightEasesAlongASmoothstepAndASecondChangeStartsWhereItStands) {
    // Still water jumps.
    EXPECT_EQ(easingAfterChange(0.2, false, 10, std::nullopt), std::nullopt);
    EXPECT_EQ(easedVesk(0.8, false, 10, SeaEasing{0.2, 10}), 0.8);

    const std::optional<SeaEasing> first = easingAfterChange(0.2, true, 10, std::nullopt);
    EXPECT_EQ(first, (SeaEasing{0.2, 10}));
    EXPECT_DOUBLE_EQ(easedVesk(0.8, true, 10, first), 0.2);
    EXPECT_DOUBLE_EQ(easedVesk(0.8, true, 11.2, first), 0.5);
    EXPECT_DOUBLE_EQ(easedVesk(0.8, true, 12.4, first), 0.8);
    EXPECT_DOUBLE_EQ(easedVesk(0.8, true, 99, first), 0.8);

    // Midway to 0.8 the target drops to 0.4: the sea goes on from 0.5.
    const std::optional<SeaEasing> second = easingAfterChange(0.8, true, 11.2, first);
    ASSERT_TRUE(second);
    EXPECT_DOUBLE_EQ(second->from, 0.5);
    EXPECT_DOUBLE_EQ(easedVesk(0.4, true, 11.2, second), 0.5);
    EXPECT_DOUBLE_EQ(easedVesk(0.4, true, 13.6, second), 0.4);
}

TEST(GlassSea, FrameLayersAndLightPath) {
    const QSizeF size(1240, 800);
    SeaFrame frame;
    frame.time = 0;
    const auto layers = seaLayers(size, frame);
    // The fallback horizon, 86 % down, the front layer 44 lower than the back.
    EXPECT_EQ(SeaFrame::horizonFallback(), Paper::RGBA::bytes(79, 116, 176));
    for (const SeaLayer& layer : layers) {
        EXPECT_EQ(layer.outline.front(), QPointF(0, 800));
        EXPECT_EQ(layer.outline.back(), QPointF(1240, 800));
        EXPECT_EQ(layer.outline.size(), std::size_t(1248 / 8 + 1 + 2));
    }
    const auto meanY = [](const SeaLayer& layer) {
        double sum = 0;
        for (std::size_t i = 1; i + 1 < layer.outline.size(); ++i)
            sum += layer.outline[i].y();
        return sum / double(layer.outline.size() - 2);
    };
    EXPECT_NEAR(meanY(layers[0]), 688, 2);
    EXPECT_NEAR(meanY(layers[2]) - meanY(layers[0]), 44, 2);
    // Day water deepens to (11, 74, 94) by 0.95 in the front layer.
    EXPECT_NEAR(layers[2].color.red, 79 / 255.0 + (11 - 79) / 255.0 * 0.95, 1e-9);
    EXPECT_NEAR(layers[2].color.alpha, 1.0, 1e-9);
    EXPECT_NEAR(layers[0].color.alpha, 0.92, 1e-9);

    EXPECT_TRUE(lightStrips(size, frame).empty()); // no light up
    frame.lightAt = 0.5;
    frame.shownVesk = 1;
    const auto strips = lightStrips(size, frame);
    ASSERT_EQ(strips.size(), 14U);
    EXPECT_NEAR(strips[0].rect.y(), 0.42 * 800 + 6, 1e-9);
    EXPECT_NEAR(strips[0].opacity, 0.38, 1e-12);
    frame.night = true;
    EXPECT_NEAR(lightStrips(size, frame)[13].opacity, 0.22 - 0.26, 1e-12);
    // Low water leaves room for fewer strips.
    frame.shownVesk = 0;
    EXPECT_EQ(lightStrips(QSizeF(400, 100), frame).size(), 1U); // 92 only
    EXPECT_EQ(lightStrips(QSizeF(400, 200), frame).size(), 3U); // 178, 187, 196

    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintGlassSea(painter, image.size(), frame);
    painter.end();
    EXPECT_EQ(qAlpha(image.pixel(200, 20)), 0);   // sky left clear
    EXPECT_GE(qAlpha(image.pixel(200, 295)), 250); // deep water
}

TEST(GlassSea, PolarDayAndNightPlaceTheLightAtFiniteSpots) {
    const QTimeZone oslo("Europe/Oslo");
    const Sky::Place tromso{69.6, 18.9};
    const QSizeF size(1240, 800);
    const Timestamp june = test::inZone(oslo, 2024, 6, 21, 12, 0);
    EXPECT_EQ(lightFraction(june, tromso, oslo), 0.5);
    for (const std::optional<double> band : {std::optional<double>(108), std::optional<double>()}) {
        const SkyLightPlacing sun = placeSkyLight(june, size, band, tromso, oslo);
        EXPECT_TRUE(sun.sun);
        EXPECT_TRUE(std::isfinite(sun.at.x()) && std::isfinite(sun.at.y()));
    }
    // Mid-arc: 30 below the top under a band, 20 without one.
    EXPECT_NEAR(placeSkyLight(june, size, 108, tromso, oslo).at.y(), 30, 1e-9);
    EXPECT_NEAR(placeSkyLight(june, size, std::nullopt, tromso, oslo).at.y(), 20, 1e-9);

    const Timestamp december = test::inZone(oslo, 2024, 12, 21, 12, 0);
    const std::optional<double> dark = lightFraction(december, tromso, oslo);
    EXPECT_TRUE(!dark || (*dark >= 0 && *dark <= 1));
    const SkyLightPlacing winter = placeSkyLight(december, size, 108, tromso, oslo);
    EXPECT_TRUE(std::isfinite(winter.at.x()) && std::isfinite(winter.at.y()));

    // An ordinary day: from sunrise to sunset, clamped.
    const QTimeZone berlin("Europe/Berlin");
    const Sky::Place home{52.5, 13.4};
    const Sky::SunDay day = Sky::sunDay(test::inZone(berlin, 2024, 6, 21), berlin, home.latitude, home.longitude);
    const Timestamp mid{(day.sunrise.seconds + day.sunset.seconds) / 2};
    EXPECT_NEAR(*lightFraction(mid, home, berlin), 0.5, 1e-9);
    EXPECT_NEAR(*lightFraction(day.sunrise + 60 * 60, home, berlin), 3600 / (day.sunset - day.sunrise), 1e-9);
}

TEST(GlassSea, SunRisesWithTheMorningAndDipsOnATapUnlessMotionIsReduced) {
    const QTimeZone berlin("Europe/Berlin");
    const auto at = [&](int hour) { return QDateTime(QDate(2024, 6, 12), QTime(hour, 0), berlin); };
    struct Case {
        const char* name;
        int hour;
        bool reduceMotion;
        int rises; // after showing and the morning coming
        int dips;  // after a tap
    };
    const Case cases[] = {
        {"by day", 10, false, 2, 1},
        {"with reduced motion", 10, true, 0, 0},
        {"at night", 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkyLightModel light;
        light.setPlace({52.5, 13.4});
        light.setNow(at(c.hour));
        light.setWidth(1240);
        light.setHeight(800);
        light.setBand(108);
        light.setReduceMotion(c.reduceMotion);
        light.appeared(); // the plan is not due yet
        EXPECT_EQ(light.rises(), 0);
        light.setMorning(true);
        light.appeared();
        EXPECT_EQ(light.rises(), c.rises);
        light.sunTapped();
        EXPECT_EQ(light.dips(), c.dips);
    }
    SkyLightModel light;
    light.setPlace({52.5, 13.4});
    light.setNow(at(13));
    light.setWidth(1240);
    light.setHeight(800);
    light.setBand(108);
    ASSERT_TRUE(light.sunShown());
    EXPECT_NEAR(light.riseDrop(), 108 - light.y() + 30, 1e-9);
}

TEST(GlassSea, DrawsFramesOnlyWhileItMoves) {
    test::FakeClock clock;
    GlassSea sea;
    sea.setClock(clock);
    sea.setVesk(0.3);
    clock.advance(5);
    EXPECT_EQ(sea.frameTicks(), 0);
    EXPECT_EQ(clock.pendingWaits(), 0);
    const double still = sea.frameNow().time;

    sea.setMoving(true);
    clock.advance(1);
    EXPECT_GE(sea.frameTicks(), 14);
    EXPECT_LE(sea.frameTicks(), 15);
    EXPECT_NEAR(sea.frameNow().time, still + 1, 1e-5);
    sea.setVesk(0.9);
    clock.advance(1.2);
    EXPECT_NEAR(sea.shownVesk(), 0.6, 1e-5);

    sea.setMoving(false);
    EXPECT_DOUBLE_EQ(sea.shownVesk(), 0.9); // at rest the height shows at once
    const int ticks = sea.frameTicks();
    const double stopped = sea.frameNow().time;
    clock.advance(100);
    EXPECT_LE(sea.frameTicks(), ticks + 1); // a frame already asked for may land
    EXPECT_EQ(clock.pendingWaits(), 0);
    EXPECT_DOUBLE_EQ(sea.frameNow().time, stopped);
}

} // namespace glass_sea_test

// The phase of the day at a moment, the sky's stops and samples, the veil
// that keeps the lower sky readable, and the moon's arc.

#include "ui/DayLight.h"

#include "ui/PaperSky.h"
#include "ui/Sky.h"

#include "tests/support/Moments.h"

#include <cmath>
#include <gtest/gtest.h>

namespace brx::day_light_test {
namespace {

using Paper::RGBA;

const QTimeZone kUtc = QTimeZone::utc();

TEST(DayPhaseAt, ChangesOfAFixedSunDayAndAShortDay) {
    // Polar night: the sun times are 05:30, 06:00, 18:00 and 18:30.
    const Timestamp polar = test::utc(2024, 12, 21, 12, 0);
    ASSERT_FALSE(Sky::sunDay(polar, kUtc, 80, 15).risesAndSets);
    const auto fixed = dayPhaseTransitions(polar, 80, 15, kUtc);
    EXPECT_EQ(fixed[0].at, test::utc(2024, 12, 21, 5, 30));
    EXPECT_EQ(fixed[1].at, test::utc(2024, 12, 21, 7, 15));
    EXPECT_EQ(fixed[2].at, test::utc(2024, 12, 21, 16, 45));
    EXPECT_EQ(fixed[3].at, test::utc(2024, 12, 21, 18, 50));

    const struct {
        const char* what;
        Timestamp at;
        DayPhase want;
    } cases[] = {
        {"after midnight, before dawn", test::utc(2024, 12, 21, 2, 0), DayPhase::night},
        {"exactly at dawn", fixed[0].at, DayPhase::dawn},
        {"a second before dawn", fixed[0].at - 1, DayPhase::night},
        {"exactly at the change to day", fixed[1].at, DayPhase::day},
        {"exactly at dusk", fixed[2].at, DayPhase::dusk},
        {"a second before night", fixed[3].at - 1, DayPhase::dusk},
        {"exactly at night", fixed[3].at, DayPhase::night},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dayPhase(c.at, 80, 15, kUtc), c.want) << c.what;

    // Under 2.5 hours of sun both middle changes fall at solar midday: dawn
    // until then, dusk from then on, never day.
    const Timestamp shortDay = test::utc(2024, 12, 21, 12, 0);
    const auto changes = dayPhaseTransitions(shortDay, 66.3, 15, kUtc);
    ASSERT_EQ(changes[1].at, changes[2].at);
    EXPECT_EQ(dayPhase(changes[1].at - 1, 66.3, 15, kUtc), DayPhase::dawn);
    EXPECT_EQ(dayPhase(changes[1].at, 66.3, 15, kUtc), DayPhase::dusk);
    for (Timestamp t = changes[0].at; t < changes[3].at; t = t + 300)
        EXPECT_NE(dayPhase(t, 66.3, 15, kUtc), DayPhase::day);

    // The eight changes around a moment, in time order, the day before first.
    const auto around = dayPhaseTransitionsAround(polar, 80, 15, kUtc);
    EXPECT_EQ(around[0].at, test::utc(2024, 12, 20, 5, 30));
    EXPECT_EQ(around[4].at, fixed[0].at);
    EXPECT_TRUE(std::is_sorted(around.begin(), around.end(),
                               [](const auto& a, const auto& b) { return a.at < b.at; }));
}

TEST(SkyBlends, ComponentsSamplesAndGradient) {
    EXPECT_EQ(blendComponents({0, 1, 0.5, 9}, {1, 0, 0.5}, 0.25), (SkyComponents{0.25, 0.75, 0.5}));

    const std::vector<RGBA> stops{{0, 0, 0, 0.5}, {1, 0.5, 0, 1}, {1, 1, 1, 1}};
    EXPECT_EQ(gradientSample(stops, 0), (SkyComponents{0, 0, 0}));
    EXPECT_EQ(gradientSample(stops, 1), (SkyComponents{1, 1, 1}));
    EXPECT_EQ(gradientSample(stops, 0.25), (SkyComponents{0.5, 0.25, 0}));
    EXPECT_EQ(gradientSample(stops, 0.75), (SkyComponents{1, 0.75, 0.5}));

    const std::vector<SkyComponents> sky{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}};
    const auto eleven = skySamples(sky, 0, 1, 0.1);
    ASSERT_EQ(eleven.size(), 11u);
    EXPECT_EQ(eleven.front(), (SkyComponents{0, 0, 0}));
    EXPECT_EQ(eleven.back(), (SkyComponents{1, 1, 1}));
    EXPECT_EQ(eleven[3], blendComponents(sky[1], sky[2], 3 * 0.1));
    // 7 × 0.1 lies just past 0.7 (adding 0.1 seven times would land on it).
    EXPECT_EQ(skySamples(sky, 0, 0.7, 0.1).size(), 7u);
    EXPECT_TRUE(skySamples({{0, 0, 0}, {1, 1, 1}}, 0, 1, 0.1).empty());
    EXPECT_TRUE(skySamples(sky, 0, 1, 0).empty());
}

double leastContrast(const std::vector<SkyComponents>& samples, double amount, double target, const RGBA& ink) {
    double least = 99;
    for (const SkyComponents& s : samples) {
        const RGBA veiled{s[0] * (1 - amount) + target * amount, s[1] * (1 - amount) + target * amount,
                          s[2] * (1 - amount) + target * amount, 1};
        least = std::min(least, Paper::contrastRatio(veiled, ink));
    }
    return least;
}

TEST(SkyVeil, TheLeastWashThatReadsAndItsBounds) {
    const std::vector<SkyComponents> white(3, SkyComponents{1, 1, 1});
    const std::vector<SkyComponents> black(3, SkyComponents{0, 0, 0});
    const std::vector<SkyComponents> grey{{0.55, 0.6, 0.7}, {0.5, 0.5, 0.5}};
    // The light day sky already reads under its navy ink.
    EXPECT_EQ(skyVeil(white, SkyPhase::afternoon, false, false), 0);
    // Black washed toward white never reaches 4.5:1 under the navy ink by 0.70.
    EXPECT_DOUBLE_EQ(skyVeil(black, SkyPhase::morning, false, false), 0.70);
    EXPECT_DOUBLE_EQ(skyVeil({}, SkyPhase::night, true, false), 0.70);

    // Otherwise the first step of 0.02 that reaches the threshold: toward
    // white by day, toward black at dusk or in the dark.
    const struct {
        SkyPhase phase;
        bool dark, contrast;
        double target, threshold;
    } cases[] = {{SkyPhase::afternoon, false, false, 1, 4.5},
                 {SkyPhase::afternoon, false, true, 1, 7.0},
                 {SkyPhase::dusk, false, false, 0, 4.5},
                 {SkyPhase::morning, true, true, 0, 7.0}};
    for (const auto& c : cases) {
        const double amount = skyVeil(grey, c.phase, c.dark, c.contrast);
        const RGBA ink = Paper::seaGradient(c.dark, c.contrast, c.phase).soft;
        ASSERT_GT(amount, 0) << int(c.phase);
        ASSERT_LT(amount, 0.70) << int(c.phase);
        EXPECT_NEAR(amount / 0.02, std::round(amount / 0.02), 1e-9);
        EXPECT_GE(leastContrast(grey, amount, c.target, ink), c.threshold) << int(c.phase);
        EXPECT_LT(leastContrast(grey, amount - 0.02, c.target, ink), c.threshold) << int(c.phase);
    }
}

TEST(HorizonColor, TheLowestStopWashedByTheVeil) {
    const QTimeZone london("Europe/London");
    const struct {
        const char* what;
        Timestamp at;
        bool dark, contrast;
        double target;
    } cases[] = {{"light noon", test::inZone(london, 2024, 6, 20, 13), false, false, 1},
                 {"light noon, more contrast", test::inZone(london, 2024, 6, 20, 13), false, true, 1},
                 {"dark noon", test::inZone(london, 2024, 6, 20, 13), true, false, 0},
                 {"light night", test::inZone(london, 2024, 6, 20, 1), false, false, 0}};
    for (const auto& c : cases) {
        const std::vector<SkyComponents> stops = skyComponents(c.at, c.dark, 51.5, -0.13, london);
        ASSERT_GE(stops.size(), 3u) << c.what;
        const double amount = skyVeil(skySamples(stops, 0, 1, 0.1), skyPhaseAt(c.at, 51.5, -0.13, london), c.dark,
                                      c.contrast);
        const SkyComponents& bottom = stops.back();
        const RGBA got = horizonColor(c.at, c.dark, 51.5, -0.13, c.contrast, london);
        EXPECT_DOUBLE_EQ(got.red, bottom[0] * (1 - amount) + c.target * amount) << c.what;
        EXPECT_DOUBLE_EQ(got.blue, bottom[2] * (1 - amount) + c.target * amount) << c.what;
        EXPECT_EQ(got.alpha, 1) << c.what;
        EXPECT_EQ(skyColors(c.at, c.dark, 51.5, -0.13, london).back(), (RGBA{bottom[0], bottom[1], bottom[2], 1}));
    }
}

// The moment whose moon transit lies `offset` seconds after it: the transit
// moves with the moon's phase, so the moment is found by repeating.
Timestamp momentBeforeTransit(Timestamp start, double offset) {
    constexpr double lunarDay = 89424;
    Timestamp m = start;
    for (int i = 0; i < 60; ++i) {
        const Sky::SunDay sun = Sky::sunDay(m, kUtc, 0, 0);
        double transit = sun.sunrise.seconds + (sun.sunset.seconds - sun.sunrise.seconds) / 2 +
                         Sky::moonPhase(m) * lunarDay;
        transit -= std::round((transit - m.seconds) / lunarDay) * lunarDay;
        m = Timestamp{transit - offset};
    }
    return m;
}

TEST(MoonArc, RiseTransitSetAndBelow) {
    // A day after new moon: rise, transit and set all fall on that day.
    const Timestamp start = test::utc(2024, 6, 7, 12, 0);
    const Timestamp transit = momentBeforeTransit(start, 0);
    ASSERT_TRUE(moonArc(transit, 0, 0, kUtc));
    EXPECT_NEAR(*moonArc(transit, 0, 0, kUtc), 0.5, 1e-9);
    const Timestamp rise = momentBeforeTransit(start, 22356);
    const Timestamp set = momentBeforeTransit(start, -22356);
    ASSERT_TRUE(moonArc(rise + 0.001, 0, 0, kUtc));
    EXPECT_NEAR(*moonArc(rise + 0.001, 0, 0, kUtc), 0, 1e-6);
    ASSERT_TRUE(moonArc(set - 0.001, 0, 0, kUtc));
    EXPECT_NEAR(*moonArc(set - 0.001, 0, 0, kUtc), 1, 1e-6);
    EXPECT_FALSE(moonArc(rise - 60, 0, 0, kUtc));
    EXPECT_FALSE(moonArc(set + 60, 0, 0, kUtc));
}

} // namespace
} // namespace brx::day_light_test

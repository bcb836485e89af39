#include "ui/VoiceWave.h"

#include "platform/DesktopAppearance.h"
#include "tests/support/FakeClock.h"
#include "ui/Appearance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brx {
namespace {

using namespace voicewave;

std::vector<double> ramp(int n) {
    std::vector<double> s;
    for (int i = 0; i < n; ++i)
        s.push_back(i);
    return s;
}

Frame live(int count, std::vector<double> samples, double height = 20) {
    Frame f;
    f.mode = VoiceWaveMode::live;
    f.count = count;
    f.height = height;
    f.samples = std::move(samples);
    return f;
}

TEST(VoiceWave, BarsShowTheNewestSampleInTheMiddleAndOlderOnesOutwards) {
    // Sample values are their ages' order: 0 the oldest.
    struct Case {
        int count;
        int bar;
        std::optional<double> shows;
    };
    const Case cases[] = {
        {9, 4, 4},  {9, 3, 3},  {9, 5, 3},  {9, 0, 0},  {9, 8, 0},
        {34, 16, 16}, {34, 17, 16}, {34, 0, 0}, {34, 33, 0}, {34, 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " bars, bar " << c.bar);
        EXPECT_EQ(barSample(c.bar, c.count, ramp(keptSamples(c.count))), c.shows);
    }
    EXPECT_EQ(keptSamples(9), 5);
    EXPECT_EQ(keptSamples(34), 18);
    // A young history does not reach the ends yet.
    EXPECT_EQ(barSample(0, 9, ramp(2)), std::nullopt);
    EXPECT_EQ(barSample(3, 9, ramp(2)), 0);
}

TEST(VoiceWave, SamplingRisesAtOnceDecaysSlowlyAndKeepsHalfTheBarsPlusOne) {
    std::vector<double> samples;
    double shown = addSample(samples, 0, 1, 9);
    for (double expected : {0.6, 0.36, 0.216}) {
        shown = addSample(samples, shown, 0, 9);
        EXPECT_NEAR(shown, expected, 1e-12);
    }
    EXPECT_EQ(addSample(samples, shown, 0.9, 9), 0.9);
    EXPECT_EQ(samples.size(), 5u);
    addSample(samples, 0.9, 0, 9);
    ASSERT_EQ(samples.size(), 5u);
    EXPECT_NEAR(samples.front(), 0.6, 1e-12); // the first 1 was dropped
}

TEST(VoiceWave, LiveBarsFollowTheLevelCurve) {
    const double d = 1; // bar 4 of 9 lies away from the edges
    // At or below the floor: lowest height and 0.4 opacity.
    for (double quiet : {0.0, 0.17}) {
        const Bar b = bar(live(9, {quiet}), 4);
        EXPECT_DOUBLE_EQ(b.height, kLowestBar);
        EXPECT_DOUBLE_EQ(b.opacity, 0.4 * d);
    }
    // 0.61 and above: the middle bar at full height.
    for (double loud : {0.61, 1.0}) {
        const Bar b = bar(live(9, {loud}), 4);
        EXPECT_NEAR(b.height, 20, 1e-9);
        EXPECT_NEAR(b.opacity, 0.98, 1e-9);
    }
    // Outer bars rise less, and the edge fades: bar 0 of 9 with a loud sample.
    const Bar edge = bar(live(9, {1, 1, 1, 1, 1}), 0);
    EXPECT_NEAR(edge.height, kLowestBar + 0.55 * 17.5, 1e-9);
    EXPECT_NEAR(edge.opacity, 0.98 * 0.25, 1e-9);
    // Without a sample: flat at 0.4 × the edge fade.
    EXPECT_EQ(bar(live(9, {}), 1), (Bar{kLowestBar, 0.4 * 0.5}));
}

TEST(VoiceWave, ReducedMotionLiveBarsAllFollowTheCurrentLevel) {
    Frame f = live(9, {0, 0, 0, 0, 0});
    f.reduceMotion = true;
    f.level = 1;
    for (int i : {0, 4, 8})
        EXPECT_NEAR(bar(f, i).height, kLowestBar + 0.6 * 17.5, 1e-9);
    EXPECT_NEAR(bar(f, 4).opacity, 0.98, 1e-9);
}

TEST(VoiceWave, WorkingBarsCarryASweepOrRestEvenly) {
    Frame f;
    f.mode = VoiceWaveMode::working;
    f.count = 9;
    f.height = 20;
    EXPECT_NEAR(bar(f, 3).height, kLowestBar + 2.2 * std::abs(std::sin(5.1)), 1e-12);
    EXPECT_DOUBLE_EQ(bar(f, 4).opacity, 0.6);
    f.sweep = 4;
    EXPECT_NEAR(bar(f, 4).opacity, 0.95, 1e-12);
    EXPECT_NEAR(bar(f, 0).opacity, (0.32 + 0.63 * std::exp(-16.0 / 5)) * 0.25, 1e-12);
    // The sweep runs from 5 before the first bar to 5 past the last.
    EXPECT_NEAR(sweepPosition(0, 9), -5, 1e-12);
    EXPECT_NEAR(sweepPosition(0.275, 9), 4.5, 1e-9);
    EXPECT_NEAR(sweepPosition(0.55 + 0.275, 9), 4.5, 1e-9);
}

TEST(VoiceWave, DoneBarsVanishFromTheMiddleOutwards) {
    Frame f;
    f.mode = VoiceWaveMode::done;
    f.count = 9;
    auto shown = [&](double progress) {
        f.vanish = progress;
        std::vector<int> on;
        for (int i = 0; i < 9; ++i)
            if (bar(f, i).opacity > 0) on.push_back(i);
        return on;
    };
    EXPECT_EQ(shown(0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(shown(0.01), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8}));
    EXPECT_EQ(shown(8.0 / 9), (std::vector<int>{0, 8}));
    EXPECT_EQ(shown(8.0 / 9 + 1e-9), std::vector<int>{});
    f.vanish = 0;
    EXPECT_DOUBLE_EQ(bar(f, 4).opacity, 0.85);
    EXPECT_NEAR(vanishProgress(100.0, 100.27), 0.9, 1e-9);
    EXPECT_EQ(vanishProgress(100.0, 200), 1);
    EXPECT_EQ(vanishProgress(std::nullopt, 200), 0);
}

TEST(VoiceWave, OneBarHasDefinedOpacitiesInEveryMode) {
    for (VoiceWaveMode mode : {VoiceWaveMode::live, VoiceWaveMode::working, VoiceWaveMode::done,
                               VoiceWaveMode::failed}) {
        for (double progress : {0.0, 0.5, 1.0}) {
            Frame f = live(1, {0.5});
            f.mode = mode;
            f.vanish = progress;
            const Bar b = bar(f, 0);
            EXPECT_TRUE(std::isfinite(b.height));
            EXPECT_TRUE(std::isfinite(b.opacity));
        }
    }
    Frame f;
    f.mode = VoiceWaveMode::done;
    f.count = 1;
    EXPECT_DOUBLE_EQ(bar(f, 0).opacity, 0.85 * 0.25);
    f.vanish = 0.01;
    EXPECT_EQ(bar(f, 0).opacity, 0);
}

// The wave's own clock: samples every 75 ms while live, a timeline only while
// bars move by themselves.
struct WaveFixture : ::testing::Test {
    WaveFixture() {
        wave.setClock(clock);
        wave.setCount(9);
        wave.setHeight(20);
    }
    test::FakeClock clock;
    VoiceWaveBars wave;
};

TEST_F(WaveFixture, SamplesTheLevelWhileLiveOnly) {
    wave.setSamples({});
    wave.setLevel(1);
    clock.advance(0.075 * 2 + 0.001);
    EXPECT_EQ(wave.samples().size(), 2u);
    EXPECT_NEAR(wave.heights()[4], 20, 1e-9);
    EXPECT_FALSE(wave.framesRunning());

    wave.setMode(VoiceWaveBars::Failed);
    clock.advance(1);
    EXPECT_EQ(wave.samples().size(), 2u);
    EXPECT_FALSE(wave.sampling());
    EXPECT_FALSE(wave.framesRunning());
    EXPECT_EQ(wave.heights()[4], kLowestBar);
    EXPECT_NEAR(wave.opacities()[4], 0.95, 1e-9);

    // Back to live: the old history goes on, with a sample at once.
    wave.setMode(VoiceWaveBars::Live);
    EXPECT_EQ(wave.samples().size(), 3u);
    wave.setShown(false);
    clock.advance(1);
    EXPECT_EQ(wave.samples().size(), 3u);
}

TEST_F(WaveFixture, ADoneWaveVanishesAndThenRests) {
    wave.setMode(VoiceWaveBars::Done);
    EXPECT_TRUE(wave.framesRunning());
    EXPECT_NEAR(wave.opacities()[4], 0.85, 1e-9);
    clock.advance(1.0 / 30);
    EXPECT_EQ(wave.opacities()[4], 0);
    EXPECT_GT(wave.opacities()[0], 0);
    clock.advance(0.4);
    EXPECT_EQ(wave.opacities(), QList<qreal>(9, 0.0));
    EXPECT_FALSE(wave.framesRunning());
}

// The desktop's reduce motion reaches every wave, whoever shows it: no
// host passes it on (none can forget to).
TEST_F(WaveFixture, ReducedMotionFromTheDesktopGivesADoneWaveNoTicks) {
    auto source = std::make_unique<FixedAppearance>();
    FixedAppearance* desktop = source.get();
    Appearance::shared().setSource(std::move(source));
    wave.setMode(VoiceWaveBars::Working);
    EXPECT_TRUE(wave.framesRunning());
    desktop->set({.reduceMotion = true});
    EXPECT_FALSE(wave.framesRunning());
    EXPECT_NEAR(wave.opacities()[4], 0.6, 1e-9);
    wave.setMode(VoiceWaveBars::Done);
    EXPECT_FALSE(wave.framesRunning());
    clock.advance(2);
    EXPECT_NEAR(wave.opacities()[4], 0.85, 1e-9);
    EXPECT_NEAR(wave.opacities()[0], 0.85 * 0.25, 1e-9);
    // A wave made under it stands still from the start.
    VoiceWaveBars still;
    still.setClock(clock);
    still.setCount(9);
    still.setMode(VoiceWaveBars::Working);
    EXPECT_FALSE(still.framesRunning());
    desktop->set({});
    EXPECT_TRUE(still.framesRunning());
}

TEST_F(WaveFixture, ColoursFollowTheModeUnlessGiven) {
    EXPECT_EQ(wave.barColor(), QColor::fromRgbF(0.96f, 0.95f, 0.92f));
    wave.setMode(VoiceWaveBars::Failed);
    EXPECT_EQ(wave.barColor(), QColor::fromRgbF(1.0f, 0.38f, 0.31f));
    wave.setTint(QColor(Qt::blue));
    EXPECT_EQ(wave.barColor(), QColor(Qt::blue));
    EXPECT_EQ(wave.width(), 5 * 9 - 3);
}

} // namespace
} // namespace brx

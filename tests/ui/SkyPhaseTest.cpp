/*
 * Checks how a moment and a place become a phase of the sky, and how that phase becomes colours.
 * The expected boundaries are built from dayPhaseTransitions plus local noon, and the phase at a
 * moment follows from the last boundary reached. The colour tests then step through the half hours
 * on either side of a change, comparing Paper's output with blends of the two phases' own colours.
 * The last test sends the same data through the SkyColors object and a replaceable appearance,
 * which is shared by the whole process and so has to be put back.
 */
#include "ui/DayPhase.h"
#include "ui/Appearance.h"
#include "ui/PaperSky.h"
#include "ui/SkyColors.h"
#include "ui/SkyPhase.h"

#include <cmath>
#include "tests/support/Moments.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using Paper::RGBA;


// Copies the phase's colours into a vector, the form that Paper::blend takes and Paper::skyColors
// is compared with.
std::vector<RGBA> three(SkyPhase p, bool dark) {
    const auto c = skyColors(p, dark);
    return {c.begin(), c.end()};
}

struct Place {
    QTimeZone zone;
    double latitude, longitude;
};
// West is negative, so London lies just below zero.
const Place kLondon{QTimeZone("Europe/London"), 51.5, -0.13};

TEST(SkyPhaseBoundaries, AnOrdinaryDay) {
    const Timestamp day = test::inZone(kLondon.zone, 2024, 6, 20, 9);
    const auto t = dayPhaseTransitions(day, kLondon.latitude, kLondon.longitude, kLondon.zone);
    const Timestamp noon = test::inZone(kLondon.zone, 2024, 6, 20, 12);
    // The four changes of the day map onto four boundaries, but not one to one. t[0], the first
    // light, already starts the morning; t[1], dawn to day, has no counterpart; local noon is put
    // in to split the day; t[2] and t[3] start dusk and night.
    EXPECT_EQ(skyDayBoundaries(day, kLondon.latitude, kLondon.longitude, kLondon.zone),
              (std::vector<SkyPhaseBoundary>{{t[0].at, SkyPhase::night, SkyPhase::morning},
                                             {noon, SkyPhase::morning, SkyPhase::afternoon},
                                             {t[2].at, SkyPhase::afternoon, SkyPhase::dusk},
                                             {t[3].at, SkyPhase::dusk, SkyPhase::night}}));

    const auto phase = [](Timestamp when) {
        return skyPhaseAt(when, kLondon.latitude, kLondon.longitude, kLondon.zone);
    };
    // A boundary at exactly the moment already counts.
    EXPECT_EQ(phase(t[2].at), SkyPhase::dusk);
    // A phase includes its first moment and excludes its last, so one second earlier is still the
    // afternoon.
    EXPECT_EQ(phase(t[2].at - 1), SkyPhase::afternoon);
    EXPECT_EQ(phase(noon), SkyPhase::afternoon);
    EXPECT_EQ(phase(noon - 1), SkyPhase::morning);
    // Just after midnight: night, from yesterday's boundaries; so until dawn.
    const Timestamp midnight = test::inZone(kLondon.zone, 2024, 6, 20, 0, 5);
    EXPECT_EQ(phase(midnight), SkyPhase::night);
    EXPECT_EQ(phase(t[0].at - 1), SkyPhase::night);
    EXPECT_EQ(phase(t[0].at), SkyPhase::morning);
    // Holds yesterday's four boundaries and then today's four. Five minutes past midnight none of
    // today's has been reached, so the phase comes from index 3, yesterday's change to night;
    // today's boundaries alone would not reach back to it.
    const auto around = skyBoundaries(midnight, kLondon.latitude, kLondon.longitude, kLondon.zone);
    ASSERT_EQ(around.size(), 8u);
    EXPECT_TRUE(std::is_sorted(around.begin(), around.end(),
                               [](const auto& a, const auto& b) { return a.at < b.at; }));
    EXPECT_LT(around[3].at, midnight);
    EXPECT_EQ(around[3].to, SkyPhase::night);
    // No boundary at or before the moment: night.
    EXPECT_EQ(phase(Timestamp{std::nan("")}), SkyPhase::night);
}

TEST(SkyPhaseBoundaries, DaysWithoutAnAfternoon) {
    // At 65° N in December the day turns to dusk (sunset − 75 minutes) at
    // 11:30, before noon: morning lasts until dusk.
    const QTimeZone utc = QTimeZone::utc();
    // Noon would come after dusk has begun, so it is left out and three boundaries remain. Putting
    // it in regardless would turn dusk back into afternoon at 12:00.
    const auto winter = skyDayBoundaries(test::inZone(utc, 2024, 12, 21, 12), 65, 15, utc);
    ASSERT_EQ(winter.size(), 3u);
    EXPECT_EQ(winter[0].to, SkyPhase::morning);
    EXPECT_EQ(winter[1].from, SkyPhase::morning);
    EXPECT_EQ(winter[1].to, SkyPhase::dusk);
    EXPECT_LT(winter[1].at, test::inZone(utc, 2024, 12, 21, 12));
    EXPECT_EQ(skyPhaseAt(test::inZone(utc, 2024, 12, 21, 12), 65, 15, utc), SkyPhase::dusk);
    EXPECT_EQ(skyPhaseAt(winter[1].at - 1, 65, 15, utc), SkyPhase::morning);

    // A polar day takes the sun times' placeholders (dawn 05:30, sunrise
    // 06:00, sunset 18:00, dusk 18:30), and noon lies between them.
    const auto polar = skyDayBoundaries(test::inZone(utc, 2024, 6, 25, 3), 70, 20, utc);
    const Timestamp start = test::inZone(utc, 2024, 6, 25, 0);
    // As times of day: morning from 05:30, the dawn itself; afternoon from 12:00; dusk from 16:45,
    // 75 minutes before the 18:00 sunset; night from 18:50, twenty minutes after the 18:30 end of
    // twilight.
    EXPECT_EQ(polar, (std::vector<SkyPhaseBoundary>{{start + 19800, SkyPhase::night, SkyPhase::morning},
                                                    {start + 43200, SkyPhase::morning, SkyPhase::afternoon},
                                                    {start + 64800 - 4500, SkyPhase::afternoon, SkyPhase::dusk},
                                                    {start + 66600 + 1200, SkyPhase::dusk, SkyPhase::night}}));
}

TEST(SkyColours, BlendOverTheHourAroundAChange) {
    const Timestamp day = test::inZone(kLondon.zone, 2024, 6, 20, 9);
    // Index 2 is the change from day to dusk, about 20:06 local time here. Noon and the change to
    // night are both more than two hours away, so their blends don't reach the moments tested.
    const Timestamp dusk = dayPhaseTransitions(day, kLondon.latitude, kLondon.longitude, kLondon.zone)[2].at;
    const auto colours = [](Timestamp when, bool dark) {
        return Paper::skyColors(when, dark, kLondon.latitude, kLondon.longitude, kLondon.zone);
    };
    for (const bool dark : {false, true}) {
        const auto afternoon = three(SkyPhase::afternoon, dark);
        const auto duskColours = three(SkyPhase::dusk, dark);
        // The share of the new phase is 0.5 plus the seconds past the change divided by 3600. At
        // the change it is one half, 900 seconds earlier 0.25, and it reaches 0 and 1 at 1800
        // seconds before and after.
        EXPECT_EQ(colours(dusk, dark), Paper::blend(afternoon, duskColours, 0.5));
        EXPECT_EQ(colours(dusk - 900, dark), Paper::blend(afternoon, duskColours, 0.25));
        // Half an hour before is outside the hour: wholly the old phase.
        EXPECT_EQ(colours(dusk - 1800, dark), afternoon);
        EXPECT_EQ(colours(dusk + 1800, dark), duskColours);
        EXPECT_EQ(colours(dusk - 7200, dark), afternoon);
    }
    const auto gradient = Paper::skyGradient(dusk, false, kLondon.latitude, kLondon.longitude, kLondon.zone);
    ASSERT_EQ(gradient.size(), 13u);
    // Stop lists differ in length, six for night and five for a dark morning, so they can't be
    // paired up directly. Sampling each phase at the same thirteen positions gives lists that can
    // be blended index by index.
    EXPECT_EQ(gradient, Paper::blend(Paper::sampledStops(SkyPhase::afternoon, false),
                                     Paper::sampledStops(SkyPhase::dusk, false), 0.5));
    EXPECT_EQ(Paper::skyGradient(dusk - 7200, true, kLondon.latitude, kLondon.longitude, kLondon.zone),
              Paper::sampledStops(SkyPhase::afternoon, true));
}

TEST(SkyColours, PhasesAndGradientSamples) {
    // Dusk and night have one set of three colours, but stops of their own.
    for (const SkyPhase p : {SkyPhase::dusk, SkyPhase::night}) {
        // Compares both appearances within one phase: the three colours ignore dark, while the
        // sampled gradient does not.
        EXPECT_EQ(three(p, false), three(p, true));
        EXPECT_NE(Paper::sampledStops(p, false), Paper::sampledStops(p, true));
    }
    EXPECT_NE(three(SkyPhase::morning, false), three(SkyPhase::morning, true));
    EXPECT_EQ(skyStops(SkyPhase::night, false).size(), 6u);
    EXPECT_EQ(skyStops(SkyPhase::morning, true).size(), 5u);

    const auto samples = Paper::sampledStops(SkyPhase::afternoon, false);
    // Sample k sits at k / 12, so the first and last are the end stops themselves. Sample 1, at
    // 0.0833, is about 0.694 of the way from the stop at 0 to the one at 0.12; sample 6, at 0.5,
    // is halfway between 0.3 and 0.7.
    ASSERT_EQ(samples.size(), 13u);
    EXPECT_EQ(samples[0], RGBA::bytes(125, 177, 219));
    EXPECT_EQ(samples[12], RGBA::bytes(243, 228, 212));
    // 1/12 lies between the stops at 0 and 0.12.
    EXPECT_EQ(samples[1], Paper::blend({RGBA::bytes(125, 177, 219)}, {RGBA::bytes(168, 204, 233)},
                                       (1 / 12.0) / 0.12)
                              .front());
    // 0.5 lies between 0.3 and 0.7.
    EXPECT_EQ(samples[6], Paper::blend({RGBA::bytes(215, 230, 242)}, {RGBA::bytes(239, 231, 220)},
                                       (0.5 - 0.3) / (0.7 - 0.3))
                              .front());
}

TEST(SkyColours, HeaderInkAndWaterline) {
    using Paper::HeaderInk;
    // Takes the two inks as six byte values, the main one first, to keep each row of the table on
    // one line.
    const auto ink = [](int r1, int g1, int b1, int r2, int g2, int b2) {
        return HeaderInk{RGBA::bytes(r1, g1, b1), RGBA::bytes(r2, g2, b2)};
    };
    struct Case {
        bool dark, contrast;
        SkyPhase phase;
        HeaderInk want;
        RGBA waterline;
    };
    // Dark ink needs both a light appearance and a daytime phase; a dark appearance, dusk or night
    // brings the pale inks. High contrast pushes the ink further towards black or white. It
    // strengthens the white waterline on a light day from 0.60 to 0.85, but over a dark sky
    // replaces the faint white line with a black one at 0.32.
    const Case cases[] = {
        {false, false, SkyPhase::morning, ink(19, 35, 58, 52, 73, 94), {1, 1, 1, 0.60}},
        {false, true, SkyPhase::afternoon, ink(5, 10, 16, 11, 17, 24), {1, 1, 1, 0.85}},
        {true, true, SkyPhase::afternoon, ink(255, 255, 255, 250, 247, 244), {0, 0, 0, 0.32}},
        {false, false, SkyPhase::night, ink(232, 237, 248, 185, 195, 218), {1, 1, 1, 0.16}},
        // Dark by day: the pale pair, not navy.
        {true, false, SkyPhase::morning, ink(246, 239, 234, 227, 213, 207), {1, 1, 1, 0.16}},
        {false, false, SkyPhase::dusk, ink(246, 239, 234, 227, 213, 207), {1, 1, 1, 0.16}},
        {false, true, SkyPhase::dusk, ink(255, 255, 255, 250, 247, 244), {0, 0, 0, 0.32}},
    };
    for (const Case& c : cases) {
        // Despite its name, seaGradient gives the pair of header inks.
        EXPECT_EQ(Paper::seaGradient(c.dark, c.contrast, c.phase), c.want) << int(c.phase) << c.dark << c.contrast;
        EXPECT_EQ(Paper::waterline(c.dark, c.contrast, c.phase), c.waterline) << int(c.phase) << c.dark << c.contrast;
    }
}

} // namespace
} // namespace brx

namespace brx {
namespace {

// What QML draws with: the moment's colours in the run's appearance.
TEST(SkyColorsForViews, FollowTheMomentAndTheAppearance) {
    auto source = std::make_unique<FixedAppearance>();
    // The plain pointer has to be taken before the move. The shared Appearance owns the source
    // afterwards, and the pointer is good for as long as that source stays installed.
    FixedAppearance* fixed = source.get();
    Appearance::shared().setSource(std::move(source));

    const Timestamp day = test::inZone(kLondon.zone, 2024, 6, 20, 9);
    const Timestamp dusk = dayPhaseTransitions(day, kLondon.latitude, kLondon.longitude)[2].at;
    SkyColors sky;
    sky.setLatitude(kLondon.latitude);
    sky.setLongitude(kLondon.longitude);
    int changes = 0;
    // Connected after the place is set, so the count covers just the moment and the appearance.
    QObject::connect(&sky, &SkyColors::changed, [&] { ++changes; });
    // An hour past the change is beyond the half hour of blending, and the blend into night has
    // not begun, so the colours expected below are those of pure dusk.
    sky.setMoment(QDateTime::fromMSecsSinceEpoch(qint64((dusk + 3600).unixSeconds() * 1000), QTimeZone::utc()));
    EXPECT_EQ(sky.phase(), int(SkyPhase::dusk));
    const auto first = [&] { return sky.gradient().constFirst().value<QColor>(); };
    EXPECT_EQ(sky.gradient().size(), 13);
    EXPECT_EQ(first(), QColor(42, 35, 66));
    EXPECT_EQ(sky.headerInk(), QColor(246, 239, 234));

    fixed->set({.dark = true, .highContrast = true});
    // One signal came from setMoment and one from the appearance; changing dark and contrast
    // together counts once.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(sky.gradient()[12].value<QColor>(), QColor(42, 34, 38));
    EXPECT_EQ(sky.headerInk(), QColor(255, 255, 255));
    // The shared Appearance outlives this test, so it goes back to the default settings for
    // whatever runs next in the process.
    fixed->set({});
}

} // namespace
} // namespace brx

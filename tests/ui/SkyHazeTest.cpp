/*
 * Checks what is worked out for the sky from a moment, colours or a random number: the samples and
 * washes that keep words readable, the glow, the New Year's fireworks, the chance visitors and the
 * seasons. Colour stops go through sampling to a wash, and the QML object must give the same
 * washes as its setters do. Moments are fixed, so the day the tests run on doesn't matter. The
 * visitors' tests depend on the order of their rolls, since each visitor shown is remembered and
 * holds back later ones.
 */
#include "platform/UserDefaults.h"
#include "ui/PaperSky.h"
#include "ui/SkyFireworks.h"
#include "ui/SkyHaze.h"
#include "ui/SkyLife.h"
#include "ui/SkySurprise.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace brx::skyhaze_test {
namespace {

const QTimeZone utc = QTimeZone::utc();

// Months count from 1 here, unlike the JavaScript Date in the QML below, where 5 is June.
Timestamp utcAt(int year, int month, int day, int hour, int minute = 0) {
    return Timestamp::fromUnixSeconds(
        double(QDateTime(QDate(year, month, day), QTime(hour, minute), utc).toSecsSinceEpoch()));
}

// Even steps from black to white, so the grey at a fraction is the fraction itself: greys(3) is 0,
// 0.5, 1. It needs n of at least 2, as n - 1 is the divisor.
std::vector<Paper::RGBA> greys(int n) {
    std::vector<Paper::RGBA> stops;
    for (int i = 0; i < n; ++i)
        stops.push_back({i / double(n - 1), i / double(n - 1), i / double(n - 1), 1});
    return stops;
}

TEST(SkySamples, CountsFollowTheStepAsWritten) {
    const auto stops = greys(13);
    // The glass haze over a sky of each height: c = min(1, 108 / height), by c / 10.
    struct Case {
        double height;
        size_t samples;
    };
    // Ten steps of a tenth make eleven samples on paper. At height 500 the cover is 0.216 and
    // rounding loses the last one, so ten is the expected count; a tidier way of stepping would
    // change it.
    for (const Case c : {Case{500, 10}, Case{300, 11}, Case{640, 11}, Case{108, 11}, Case{90, 11}}) {
        // A sky lower than 108 is covered whole: 108 / 90 is 1.2, held to 1.
        const double cover = std::min(1.0, 108 / c.height);
        EXPECT_EQ(sampleSky(stops, 0, cover, cover / 10).size(), c.samples) << c.height;
    }
    EXPECT_EQ(sampleSky(stops, 0, 1, 0.1).size(), 11u);
    // Samples are the stops' blend at each fraction.
    const auto half = sampleSky(greys(3), 0.5, 0.5, 0.1);
    // With start and end the same there is one sample, here the middle stop of the three.
    ASSERT_EQ(half.size(), 1u);
    EXPECT_DOUBLE_EQ(half[0][0], 0.5);
    // Downward steps run toward a lower end; a step of 0 or a step away
    // from the end gives none or the start alone.
    EXPECT_EQ(sampleSky(stops, 1, 0, -0.25).size(), 5u);
    EXPECT_TRUE(sampleSky(stops, 0, 1, 0).empty());
    EXPECT_TRUE(sampleSky(stops, 0, 1, -0.1).empty());
    EXPECT_TRUE(sampleSky({}, 0, 1, 0.1).empty());
    // An end that is not a number gives no samples, rather than a loop without end or a colour
    // made of NaN.
    EXPECT_TRUE(sampleSky(stops, 0, std::numeric_limits<double>::quiet_NaN(), 0.1).empty());
}

// The secondary ink's contrast on `sample` washed by `o`.
double washedContrast(const Paper::RGBA& sample, double o, bool towardBlack, const Paper::RGBA& ink) {
    // The wash is a plain mix of each channel with white (1) or black (0): 0.5 washed by 0.2 gives
    // 0.6 toward white and 0.4 toward black.
    const double t = towardBlack ? 0 : 1;
    const Paper::RGBA w{sample.red * (1 - o) + t * o, sample.green * (1 - o) + t * o, sample.blue * (1 - o) + t * o, 1};
    return Paper::contrastRatio(w, ink);
}

TEST(SkyHazes, WashOnlyWhereTheWordsNeedIt) {
    // A bright day sky under dark words needs no wash; a mid-grey sky takes
    // the least wash that reaches 4.5:1, or 7:1 with increased contrast.
    const std::vector<Paper::RGBA> white(13, Paper::RGBA{1, 1, 1, 1});
    EXPECT_EQ(glassSkyHaze(white, SkyPhase::afternoon, false, 600, false), SkyWash{});
    for (const SkyPhase phase : {SkyPhase::afternoon, SkyPhase::dusk}) {
        const bool towardBlack = phase == SkyPhase::dusk;
        const std::vector<Paper::RGBA> grey(13, Paper::RGBA{0.5, 0.52, 0.56, 1});
        for (const bool more : {false, true}) {
            const SkyWash w = glassSkyHaze(grey, phase, false, 600, more);
            // The ink comes from the same phase and contrast setting as the wash, so the ratio is
            // measured for the colour the words really take.
            const Paper::RGBA ink = Paper::seaGradient(false, more, phase).soft;
            const double need = more ? 7 : 4.5;
            ASSERT_GT(w.opacity, 0) << int(phase) << more;
            EXPECT_GE(washedContrast(grey[0], w.opacity, towardBlack, ink), need) << int(phase) << more;
            // Together with the line before, this pins the least wash: it reaches the ratio, and
            // 0.02 less does not. All the stops are one grey, so the first stands for the whole
            // sky.
            EXPECT_LT(washedContrast(grey[0], w.opacity - 0.02, towardBlack, ink), need) << int(phase) << more;
            EXPECT_EQ(w.color, towardBlack ? (Paper::RGBA{0, 0, 0, 1}) : (Paper::RGBA{1, 1, 1, 1}));
        }
    }
    const std::vector<Paper::RGBA> grey(13, Paper::RGBA{0.6, 0.62, 0.66, 1});
    // Toward black at dusk and in the dark scheme.
    EXPECT_EQ(glassSkyHaze(grey, SkyPhase::dusk, false, 600, false).color, (Paper::RGBA{0, 0, 0, 1}));
    // No sky under it, or fewer than two stops: nothing.
    EXPECT_EQ(glassSkyHaze(grey, SkyPhase::afternoon, false, 0, false), SkyWash{});
    // A negative height counts as no sky, like 0.
    EXPECT_EQ(glassSkyHaze(grey, SkyPhase::afternoon, false, -5, false), SkyWash{});
    EXPECT_EQ(glassSkyHaze({grey[0]}, SkyPhase::afternoon, false, 600, false), SkyWash{});
}

TEST(SkyHazes, HorizonHazeTakesTheInksSideAndTheSeaSkyItsWash) {
    const Sky::Place place{40, 0};
    const Timestamp night = utcAt(2026, 6, 10, 1);
    const SkyWash dark = horizonHaze(night, true, true, false, place, utc);
    // No wash at all is a valid answer here, and then its colour means nothing.
    if (dark.opacity > 0) {
        EXPECT_EQ(dark.color, (Paper::RGBA{0, 0, 0, 1}));
    }
    for (int hour = 0; hour < 24; ++hour) {
        const Timestamp t = utcAt(2026, 6, 10, hour);
        const SkyWash light = horizonHaze(t, false, false, false, place, utc);
        EXPECT_GE(light.opacity, 0) << hour;
        EXPECT_LE(light.opacity, 0.7) << hour;
        if (light.opacity > 0) {
            // With these flags off the haze is white at any hour, even at dusk and night, when the
            // still sea's sky below goes toward black.
            EXPECT_EQ(light.color, (Paper::RGBA{1, 1, 1, 1})) << hour;
        }
        // The still sea's sky is the lowest stop washed by that amount.
        const std::vector<Paper::RGBA> stops = Paper::skyColors(t, false, place.latitude, place.longitude, utc);
        const Paper::RGBA sea = stillWaterSky(t, false, false, place, utc);
        const SkyPhase phase = skyPhaseAt(t, place.latitude, place.longitude, utc);
        const double target = phase == SkyPhase::dusk || phase == SkyPhase::night ? 0 : 1;
        const double o = skyVeil(sampleSky(stops, 0, 1, 0.1), phase, false, false);
        // For example, a lowest stop of 0.8 washed by 0.25 toward black gives 0.6. The tolerance
        // leaves room for the same mix worked out in another order.
        EXPECT_NEAR(sea.red, stops.back().red * (1 - o) + target * o, 1e-12) << hour;
        EXPECT_DOUBLE_EQ(sea.alpha, 1) << hour;
    }
}

// Made from QML with all its inputs bound, the hazes are worked out once,
// after the last of them, rather than once for each (each working out runs
// again every binding on the washes); they are the hazes of the same inputs
// given one by one.
TEST(SkyHazes, MadeFromQmlTheyAreWorkedOutOnceWithAllTheirInputs) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Brenvix
Item {
    id: view
    width: 1240
    height: 800
    property alias hazes: hazes
    SkyHazes {
        id: hazes
        now: new Date(2024, 5, 12, 20, 30)
        dark: view.visible
        increaseContrast: view.visible
        whiteInk: view.visible
        skyHeight: view.height
    }
})",
                      QUrl(QStringLiteral("file:///hazes.qml")));
    // Creation is split in two so that the spy can be connected before completion, when the hazes
    // are worked out; a plain create() would have sent the signal already. The caller owns the
    // object, and being declared last it goes before the component and the engine.
    std::unique_ptr<QObject> made(component.beginCreate(engine.rootContext()));
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto* hazes = made->property("hazes").value<SkyHazes*>();
    ASSERT_TRUE(hazes);
    QSignalSpy worked(hazes, &SkyHazes::changed);
    component.completeCreate();
    EXPECT_EQ(worked.count(), 1);

    SkyHazes byHand;
    // The moment is taken from the QML object because its Date is in the machine's own zone. The
    // flags set next are true because an Item's visible is true by default, and 800 is the view's
    // height.
    byHand.setNow(hazes->now());
    byHand.setDark(true);
    byHand.setIncreaseContrast(true);
    byHand.setWhiteInk(true);
    byHand.setSkyHeight(800);
    EXPECT_EQ(hazes->horizon(), byHand.horizon());
    EXPECT_EQ(hazes->glass(), byHand.glass());
    EXPECT_EQ(hazes->glowTop(), byHand.glowTop());
    EXPECT_EQ(hazes->glowMiddle(), byHand.glowMiddle());

    // Once complete, a change to a single input is worked out at once.
    hazes->setSkyHeight(100);
    EXPECT_EQ(worked.count(), 2);
}

TEST(SkyHazes, GlowMixesTheLowerSkyInOkLab) {
    EXPECT_DOUBLE_EQ(skyGlowColor({}).alpha, 0);
    const Paper::RGBA black{0, 0, 0, 1}, white{1, 1, 1, 1};
    // The last and the second colour, half and half: OKLab's middle grey.
    const Paper::RGBA m = skyGlowColor({white, black, white});
    // Halfway between black and white in OKLab is lightness 0.5, which is 0.5 cubed, or 0.125, in
    // linear light and about 0.389 in sRGB. A plain mean of the channels would give 0.5.
    EXPECT_NEAR(m.red, 0.389, 1e-3);
    EXPECT_DOUBLE_EQ(m.alpha, 1);
    EXPECT_DOUBLE_EQ(skyGlowStops(true)[0].opacity, 0.32);
    EXPECT_DOUBLE_EQ(skyGlowStops(false)[0].opacity, 0.3);
}

TEST(SkyFireworks, OnlyAroundMidnightOfTheNewYear) {
    const Calendar calendar{utc};
    struct Case {
        Timestamp at;
        bool on;
    };
    // The show runs from 23:50, included, to 00:30, left out. The last two cases have a fitting
    // time of day on the wrong date.
    const Case cases[] = {{utcAt(2026, 12, 31, 23, 49), false}, {utcAt(2026, 12, 31, 23, 50), true},
                          {utcAt(2026, 12, 31, 23, 59), true},  {utcAt(2027, 1, 1, 0, 0), true},
                          {utcAt(2027, 1, 1, 0, 29), true},     {utcAt(2027, 1, 1, 0, 30), false},
                          {utcAt(2026, 12, 30, 23, 55), false}, {utcAt(2026, 6, 1, 0, 10), false}};
    for (const Case& c : cases)
        EXPECT_EQ(isNewYearMoment(c.at, calendar), c.on) << QDateTime::fromSecsSinceEpoch(qint64(c.at.unixSeconds()), utc).toString().toStdString();
    // In the calendar's own zone: 23:55 in Tokyo is midday in UTC.
    EXPECT_TRUE(isNewYearMoment(utcAt(2026, 12, 31, 14, 55), Calendar{QTimeZone("Asia/Tokyo")}));
}

TEST(SkyFireworks, DrawsOnlyWhileARocketFlies) {
    const auto painted = [](double t) {
        QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
        // A new QImage's pixels are not initialised, so without this the search below could find
        // leftovers instead of fireworks.
        image.fill(Qt::transparent);
        QPainter p(&image);
        drawFireworks(p, 400, 200, t);
        p.end();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    return true;
        return false;
    };
    EXPECT_FALSE(painted(0.1));
    EXPECT_TRUE(painted(0.5));  // the first rocket rising
    EXPECT_TRUE(painted(1.0));  // its burst
    EXPECT_TRUE(painted(9.9));  // the last burst
    // The end itself is already outside the show.
    EXPECT_FALSE(painted(kFireworksEnd));
    EXPECT_FALSE(painted(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(fireworksShowAt(-1));
}

// Each test gets a new fixture, so no visitor is remembered from another test. The directory is
// declared before the defaults kept in it, so it is made first and removed last.
class SkySurprises : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath("defaults.json")};
    SurpriseMemory memory;
    const Calendar calendar{utc};
    Timestamp now = utcAt(2026, 6, 10, 10);
    std::optional<Surprise> pick(double x, bool still, bool noBirds = false, DayPhase phase = DayPhase::day) {
        // The clock moves before the roll, so afterwards `now` is the moment of that roll, which
        // the tests rely on when they add to it or read its day.
        now = now + 60; // past the quiet half-minute
        return Surprise::roll({now, phase, still, noBirds}, x, memory, &defaults, calendar);
    }
};

TEST_F(SkySurprises, OneNumberPicksTheVisitor) {
    struct Case {
        double x;
        bool still;
        bool noBirds;
        std::optional<Surprise> expected;
    };
    // The visitors by falling number: none at 0.5, birds at 0.3, fish at 0.1, dolphin at 0.05,
    // whale at 0.01. Those of the sea need `still`; when a visitor can't come, the roll gives none
    // instead of passing to another. Whale and dolphin are each expected once, as the cases share
    // one memory.
    const Case cases[] = {{0.5, true, false, std::nullopt},      {0.3, true, false, Surprise::birds},
                          {0.3, true, true, std::nullopt},        {0.3, false, false, Surprise::birds},
                          {0.1, true, true, Surprise::fish},      {0.1, false, false, std::nullopt},
                          {0.05, true, false, Surprise::dolphin}, {0.01, true, false, Surprise::whale},
                          {0.01, false, false, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(pick(c.x, c.still, c.noBirds), c.expected) << c.x << " " << c.still << " " << c.noBirds;
    EXPECT_EQ(pick(0.3, true, false, DayPhase::night), std::nullopt);
}

TEST_F(SkySurprises, QuietAfterOneAndRareOnesRest) {
    ASSERT_EQ(pick(0.01, true), Surprise::whale);
    // What is stored is the calendar's day number, not the moment.
    EXPECT_EQ(defaultsInt(defaults, "whaleDay"), calendar.dayNumber(now));
    // Within 30 seconds of the last one: none.
    EXPECT_EQ(Surprise::roll({now + 10, DayPhase::day, true, false}, 0.3, memory, &defaults, calendar), std::nullopt);
    // No second whale for 30 days, no second dolphin for 7.
    EXPECT_EQ(pick(0.01, true), std::nullopt);
    // The whale's rest does not hold back the dolphin.
    ASSERT_EQ(pick(0.05, true), Surprise::dolphin);
    now = now + 6 * 86400;
    EXPECT_EQ(pick(0.05, true), std::nullopt);
    now = now + 86400;
    // Seven days after the first dolphin. The try on the sixth day came to nothing and did not
    // start the rest again.
    EXPECT_EQ(pick(0.05, true), Surprise::dolphin);
    now = now + 23 * 86400;
    // 6, 1 and 23 days make the 30 since the whale.
    EXPECT_EQ(pick(0.01, true), Surprise::whale);
}

TEST_F(SkySurprises, ARollDrawsFromItsSourceEveryTimeEvenWhenQuiet) {
    std::vector<double> script{0.1, 0.1, 0.3};
    int drawn = 0;
    // Each call takes the next number of the script, which has exactly one for each of the three
    // rolls; a roll that drew twice would run past its end.
    const RandomSource scripted = [&] { return script[std::size_t(drawn++)]; };
    const auto roll = [&](Timestamp at) {
        return Surprise::roll({at, DayPhase::day, true, false}, &defaults, scripted, memory, calendar);
    };
    EXPECT_EQ(roll(now), Surprise::fish);
    EXPECT_EQ(roll(now + 10), std::nullopt); // quiet, yet a number was drawn
    EXPECT_EQ(drawn, 2);
    // Birds prove that the quiet roll used up the second 0.1: had it not, this roll would have got
    // that number and given fish.
    EXPECT_EQ(roll(now + 40), Surprise::birds);
    // The system's source stays within [0, 1).
    const RandomSource system = systemRandomSource();
    for (int k = 0; k < 1000; ++k) {
        const double x = system();
        ASSERT_TRUE(x >= 0 && x < 1) << x;
    }
}

TEST(SkySeasons, HalloweenAndDecember) {
    const Calendar calendar{utc};
    EXPECT_EQ(Season::of(utcAt(2026, 10, 31, 12), calendar), Season::halloween);
    EXPECT_EQ(Season::of(utcAt(2026, 10, 30, 12), calendar), std::nullopt);
    // Winter starts with the first minute of December and is over with the first of January;
    // Halloween is the 31st alone, not its eve.
    EXPECT_EQ(Season::of(utcAt(2026, 12, 1, 0), calendar), Season::winter);
    EXPECT_EQ(Season::of(utcAt(2027, 1, 1, 0), calendar), std::nullopt);
}

} // namespace
} // namespace brx::skyhaze_test

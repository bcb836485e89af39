// The sky band of the day column: stars by phase and appearance, the ink
// of the words over it, the clear band, and the scene that hangs below it
// while the list is clear.

#include "day/ColumnSky.h"

#include "ui/DayLight.h"
#include "ui/PaperSky.h"

#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace brx::column_sky_test {
namespace {

TEST(ColumnSkyBand, StarsByPhaseAndAppearance) {
    test::ScopedTimeZone zone("Europe/London");
    const Timestamp day = test::inZone(QTimeZone("Europe/London"), 2024, 6, 20, 12);
    const auto changes = dayPhaseTransitions(day, 51.5, -0.13);
    const struct {
        const char* what;
        Timestamp at;
        bool dark;
        int stars;
        double opacity;
    } cases[] = {
        {"day", day, false, 0, 0},          {"day, dark", day, true, 0, 0},
        {"dawn", changes[0].at + 60, true, 0, 0}, {"dusk", changes[2].at + 60, false, 0, 0},
        {"dusk, dark", changes[2].at + 60, true, 26, 0.35}, {"night", changes[3].at + 60, false, 26, 1},
        {"night, dark", changes[3].at + 60, true, 26, 1},
    };
    for (const auto& c : cases) {
        day::ColumnSkyInputs in;
        in.now = c.at;
        in.latitude = 51.5;
        in.longitude = -0.13;
        in.dark = c.dark;
        const day::ColumnSkyState s = day::columnSkyState(in);
        EXPECT_EQ(s.stars, c.stars) << c.what;
        EXPECT_DOUBLE_EQ(s.starOpacity, c.opacity) << c.what;
        EXPECT_EQ(s.sky.size(), 3u) << c.what;
        // The dark look's light ink would not read on its bright midday sky:
        // the light look's ink stands in.
        const bool otherInk = c.at == day && c.dark;
        EXPECT_EQ(s.ink, Paper::seaGradient(c.dark != otherInk, false, skyPhaseAt(c.at, 51.5, -0.13)).strong)
            << c.what;
        EXPECT_FALSE(s.scene) << c.what;
        EXPECT_EQ(s.spaceBelow, 0) << c.what;
    }
}

// Every hour of a winter and a summer day in both looks: the look's own ink
// where it reads on the band's lower half, else the ink that reads better;
// the second line faded only where it still reads.
TEST(ColumnSkyBand, WordsReadOnTheSky) {
    test::ScopedTimeZone zone("Europe/London");
    const auto worst = [](const day::ColumnSkyState& s, double opacity) {
        double least = 21;
        for (std::size_t i = s.sky.size() / 2; i < s.sky.size(); ++i) {
            Paper::RGBA ink = s.ink;
            ink.alpha *= opacity;
            least = std::min(least, Paper::contrastRatio(Paper::over(ink, s.sky[i]), s.sky[i]));
        }
        return least;
    };
    for (const int month : {1, 6, 12})
        for (int hour = 0; hour < 24; ++hour)
            for (const bool dark : {false, true}) {
                day::ColumnSkyInputs in;
                in.now = test::inZone(QTimeZone("Europe/London"), 2024, month, 20, hour);
                in.latitude = 51.5;
                in.longitude = -0.13;
                in.dark = dark;
                const day::ColumnSkyState s = day::columnSkyState(in);
                const Paper::RGBA own = Paper::seaGradient(dark, false, skyPhaseAt(in.now, 51.5, -0.13)).strong;
                day::ColumnSkyState kept = s;
                kept.ink = own;
                if (worst(kept, 1) >= 4.5)
                    EXPECT_EQ(s.ink, own) << month << " " << hour << " " << dark;
                else
                    EXPECT_GE(worst(s, 1), worst(kept, 1)) << month << " " << hour << " " << dark;
                EXPECT_EQ(s.softInkOpacity, worst(s, 0.78) >= 4.5 ? 0.78 : 1.0) << month << " " << hour;
            }
}

TEST(ColumnSkyBand, ClearBandAndTheSceneBelow) {
    test::ScopedTimeZone zone("Europe/London");
    const Timestamp night = test::inZone(QTimeZone("Europe/London"), 2024, 6, 20, 1);
    day::ColumnSkyInputs in;
    in.now = night;
    in.latitude = 51.5;
    in.longitude = -0.13;
    in.listClear = true;

    // The list is clear: the scene hangs below under a flat veiled sky, the
    // water out from the start unless the list was cleared moments ago.
    day::ColumnSkyState s = day::columnSkyState(in);
    EXPECT_TRUE(s.scene);
    const Paper::RGBA horizon = horizonColor(night, false, 51.5, -0.13, false);
    EXPECT_EQ(s.sceneSky, (std::vector<Paper::RGBA>{horizon, horizon}));
    EXPECT_TRUE(s.sceneStartsOut);
    EXPECT_EQ(s.spaceBelow, 128);
    in.clearedAt = night - 5.9;
    EXPECT_FALSE(day::columnSkyState(in).sceneStartsOut);
    in.clearedAt = night - 6;
    EXPECT_TRUE(day::columnSkyState(in).sceneStartsOut);

    // A clear band: no sky, stars or scene, the ink as before, the room below
    // still kept.
    in.clear = true;
    s = day::columnSkyState(in);
    EXPECT_TRUE(s.sky.empty());
    EXPECT_EQ(s.stars, 0);
    EXPECT_FALSE(s.scene);
    EXPECT_EQ(s.spaceBelow, 128);
    EXPECT_EQ(s.ink, Paper::seaGradient(false, false, SkyPhase::night).strong);
    EXPECT_TRUE(s.whiteInk);
}

} // namespace
} // namespace brx::column_sky_test

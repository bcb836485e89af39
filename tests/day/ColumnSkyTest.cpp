// The sky band of the day column: stars by phase and appearance, the ink
// of the words over it, the clear band, and the scene that hangs below it
// while the list is clear.

#include "day/ColumnSky.h"

#include "ui/DayLight.h"
#include "ui/PaperSky.h"

#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"

#include <QCoreApplication>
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
        EXPECT_EQ(s.ink, Paper::seaGradient(c.dark, false, skyPhaseAt(c.at, 51.5, -0.13)).strong) << c.what;
        EXPECT_FALSE(s.scene) << c.what;
        EXPECT_EQ(s.spaceBelow, 0) << c.what;
    }
}

// Every hour of a winter and a summer day in both looks, with and without
// more contrast: the ink of words on the sky in its phase reads at full
// strength on the band's lower half under the haze (black under light
// words, white under dark ones); the second line is faded only where it
// still reads there.
TEST(ColumnSkyBand, WordsReadOnTheSkyUnderTheHaze) {
    test::ScopedTimeZone zone("Europe/London");
    const auto worst = [](const day::ColumnSkyState& s, double opacity) { return day::weakestUnderHaze(s, opacity); };
    int hazed = 0;
    for (const int month : {1, 6, 12})
        for (int hour = 0; hour < 24; ++hour)
            for (const bool dark : {false, true})
                for (const bool contrast : {false, true}) {
                    day::ColumnSkyInputs in;
                    in.now = test::inZone(QTimeZone("Europe/London"), 2024, month, 20, hour);
                    in.latitude = 51.5;
                    in.longitude = -0.13;
                    in.dark = dark;
                    in.increaseContrast = contrast;
                    const day::ColumnSkyState s = day::columnSkyState(in);
                    const SkyPhase phase = skyPhaseAt(in.now, 51.5, -0.13);
                    const auto at = [&] {
                        return QStringLiteral("%1 %2 %3 %4").arg(month).arg(hour).arg(dark).arg(contrast).toStdString();
                    };
                    EXPECT_EQ(s.ink, Paper::seaGradient(dark, contrast, phase).strong) << at();
                    EXPECT_EQ(s.haze, horizonHaze(in.now, dark, s.whiteInk, contrast, {51.5, -0.13})) << at();
                    if (s.haze.opacity > 0) {
                        ++hazed;
                        EXPECT_EQ(s.haze.color, s.whiteInk ? (Paper::RGBA{0, 0, 0, 1}) : (Paper::RGBA{1, 1, 1, 1}))
                            << at();
                    }
                    EXPECT_GE(worst(s, 1), contrast ? 7.0 : 4.5) << at();
                    EXPECT_EQ(s.softInkOpacity, worst(s, 0.78) >= 4.5 ? 0.78 : 1.0) << at();
                }
    // Some hours need a wash, others read on the bare sky.
    EXPECT_GT(hazed, 0);
    EXPECT_LT(hazed, 3 * 24 * 2 * 2);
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

TEST(ColumnSkyBand, TheSceneLiesOnTodaysShellsUnlessTheFirstInboxIsRead) {
    test::DayWorld w("Europe/Berlin");
    const Timestamp now = test::local(test::kWednesday, 10, 0);
    w.start(now);
    Loop closed = test::loop(QStringLiteral("closed"), LoopKind::reply);
    closed.counterpart = QStringLiteral("Zed Quinn");
    closed.counterpartEmail = QStringLiteral("zed@other.example");
    closed.title = QStringLiteral("Budget");
    closed.status = Loop::Status::done;
    closed.closedAt = now - 1800;
    closed.resolution = QStringLiteral("Sent");
    coreState(*w.model).setLoops({closed});
    GoogleAccount account;
    account.email = QStringLiteral("me@acme.example");
    sourcesState(*w.model).setGoogleAccounts({account});
    ColumnSkyView view(*w.model);
    ASSERT_TRUE(view.scene());
    EXPECT_EQ(view.state().sceneShells.size(), 1u);
    EXPECT_EQ(view.sceneShells().size(), 1);

    // The first inbox still being read: the scene shows, without shells.
    sourcesState(*w.model).setReadingFirstInbox(true);
    ASSERT_TRUE(view.scene());
    EXPECT_TRUE(view.state().sceneShells.empty());
}

// A page laid over the list ends the clear list, so the scene goes with it,
// within the minute; it comes back when the page closes.
TEST(ColumnSkyBand, TheSceneGoesWhileAPageCoversTheList) {
    test::DayWorld w("Europe/Berlin");
    w.start(test::local(test::kWednesday, 10, 0));
    GoogleAccount account;
    account.email = QStringLiteral("me@acme.example");
    sourcesState(*w.model).setGoogleAccounts({account});
    ColumnSkyView view(*w.model);
    ASSERT_TRUE(view.scene());
    const struct {
        const char* page;
        void (*open)(AppModel&, bool);
    } pages[] = {
        {"the palette", [](AppModel& m, bool on) { listState(m).setPaletteOpen(on); }},
        {"a meeting's page",
         [](AppModel& m, bool on) {
             dayState(m).setOpenMeetingID(on ? std::optional<QString>(QStringLiteral("m1")) : std::nullopt);
         }},
    };
    for (const auto& c : pages) {
        c.open(*w.model, true);
        QCoreApplication::processEvents();
        EXPECT_FALSE(view.scene()) << c.page;
        c.open(*w.model, false);
        QCoreApplication::processEvents();
        EXPECT_TRUE(view.scene()) << c.page;
    }
}

} // namespace
} // namespace brx::column_sky_test

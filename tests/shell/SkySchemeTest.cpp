// In the glass look the windows are dark from the start of dusk to the end
// of the night and light by day (New York in June), whatever the desktop
// asks; without it they follow the desktop, unless the main window shows
// the to-do window. The scheme follows the minute, the look and the window
// as they change, and goes back to the desktop's at the end.
#include "shell/SkyScheme.h"

#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "platform/DesktopAppearance.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"
#include "ui/Appearance.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace brx::shell {
namespace {

TEST(SkyScheme, TheGlassLookTakesItsSchemeFromTheSky) {
    test::ScopedTimeZone zone{"America/New_York"};
    test::ModelWorld world;
    OwnedModel owned{world.env()};
    AppModel& model = *owned;
    const AppearanceSettings before = Appearance::shared().settings();
    const auto look = [&](bool glass, bool todo) { coreState(model).mutatePrefs([&](Preferences& p) {
        p.glassSea = glass;
        p.todoMode = todo;
        p.simpleWindow = false;
        p.classicLook = false;
    }); };
    {
        const SkyScheme scheme(model);
        // The windows' dark, for the look, the hour, the desktop's dark and
        // whether the to-do mode is on with the main window open.
        const auto darkAt = [&](bool onGlass, int hour, bool desktopDark, bool todo = false, bool mainOpen = true) {
            Appearance::shared().setSource(std::make_unique<FixedAppearance>(AppearanceSettings{.dark = desktopDark}));
            look(onGlass, todo);
            listState(model).setMainWindowIsOpen(mainOpen);
            test::setNow(model, test::local(test::kWednesday, hour, 0));
            QCoreApplication::processEvents();
            return Appearance::shared().dark();
        };
        EXPECT_TRUE(darkAt(true, 2, false)) << "glass at night, a light desktop";
        EXPECT_FALSE(darkAt(true, 15, true)) << "glass in the afternoon, a dark desktop";
        EXPECT_FALSE(darkAt(true, 9, true)) << "glass in the morning, a dark desktop";
        EXPECT_TRUE(darkAt(true, 21, false)) << "glass in the evening";
        EXPECT_FALSE(darkAt(false, 2, false)) << "no glass at night follows a light desktop";
        EXPECT_TRUE(darkAt(false, 15, true)) << "no glass by day follows a dark desktop";
        EXPECT_TRUE(darkAt(false, 21, false, true)) << "the to-do window in the evening, no glass";
        EXPECT_FALSE(darkAt(false, 15, true, true)) << "the to-do window in the afternoon, no glass";
        EXPECT_FALSE(darkAt(false, 21, false, true, false)) << "the to-do mode with the main window closed";
        EXPECT_TRUE(darkAt(true, 21, false, true, false)) << "the glass look with the main window closed";
        EXPECT_TRUE(darkAt(true, 2, false)) << "the glass look again";
    }
    EXPECT_FALSE(Appearance::shared().dark()) << "back to the light desktop's";
    Appearance::shared().setSource(std::make_unique<FixedAppearance>(before));
}

TEST(SkyScheme, DarkAtDuskAndNightWhenTheGlassLookOrTheTodoWindowAsks) {
    const SkySchemeAsk glass{.glass = true};
    EXPECT_EQ(skySchemeDark(glass, SkyPhase::morning), false);
    EXPECT_EQ(skySchemeDark(glass, SkyPhase::afternoon), false);
    EXPECT_EQ(skySchemeDark(glass, SkyPhase::dusk), true);
    EXPECT_EQ(skySchemeDark(glass, SkyPhase::night), true);
    EXPECT_EQ(skySchemeDark({.todoWindowOpen = true}, SkyPhase::dusk), true);
    EXPECT_EQ(skySchemeDark({}, SkyPhase::night), std::nullopt);
}

} // namespace
} // namespace brx::shell

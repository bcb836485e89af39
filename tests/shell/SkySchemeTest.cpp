// In the glass look the windows are dark from the start of dusk to the end
// of the night and light by day (New York in June), whatever the desktop
// asks; without it they follow the desktop. The scheme follows the minute
// and the look as they change, and goes back to the desktop's at the end.
#include "shell/SkyScheme.h"

#include "model/CoreState.h"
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
    const auto glass = [&](bool on) { coreState(model).mutatePrefs([&](Preferences& p) {
        p.glassSea = on;
        p.simpleWindow = false;
        p.classicLook = false;
    }); };
    const struct Row {
        const char* name;
        bool glass;
        int hour;
        bool desktopDark;
        bool dark;
    } rows[] = {
        {"glass at night, a light desktop", true, 2, false, true},
        {"glass in the afternoon, a dark desktop", true, 15, true, false},
        {"glass in the morning, a dark desktop", true, 9, true, false},
        {"no glass at night follows a light desktop", false, 2, false, false},
        {"no glass by day follows a dark desktop", false, 15, true, true},
    };
    {
        const SkyScheme scheme(model);
        for (const Row& row : rows) {
            Appearance::shared().setSource(
                std::make_unique<FixedAppearance>(AppearanceSettings{.dark = row.desktopDark}));
            glass(row.glass);
            test::setNow(model, test::local(test::kWednesday, row.hour, 0));
            QCoreApplication::processEvents();
            EXPECT_EQ(Appearance::shared().dark(), row.dark) << row.name;
        }
        // Turning the glass look on at night darkens a light desktop's windows.
        Appearance::shared().setSource(std::make_unique<FixedAppearance>(AppearanceSettings{.dark = false}));
        test::setNow(model, test::local(test::kWednesday, 23, 0));
        glass(false);
        QCoreApplication::processEvents();
        EXPECT_FALSE(Appearance::shared().dark());
        glass(true);
        QCoreApplication::processEvents();
        EXPECT_TRUE(Appearance::shared().dark());
    }
    EXPECT_FALSE(Appearance::shared().dark()) << "back to the desktop's";
    Appearance::shared().setSource(std::make_unique<FixedAppearance>(before));
}

TEST(SkyScheme, DarkAtDuskAndNightOnlyInTheGlassLook) {
    EXPECT_EQ(skySchemeDark(true, SkyPhase::morning), false);
    EXPECT_EQ(skySchemeDark(true, SkyPhase::afternoon), false);
    EXPECT_EQ(skySchemeDark(true, SkyPhase::dusk), true);
    EXPECT_EQ(skySchemeDark(true, SkyPhase::night), true);
    EXPECT_EQ(skySchemeDark(false, SkyPhase::night), std::nullopt);
}

} // namespace
} // namespace brx::shell

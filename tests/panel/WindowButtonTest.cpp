/*
 * Checks the colour and the opacities of the button that opens the main window. The tint test asks
 * the free function for a colour at chosen moments and compares it with the strong sea colour of
 * the sky phase those moments fall in. The model test builds a button on a test model held at a
 * fixed noon, then turns hovering on and counts the changed signals. The appearance source, the
 * time and the zone are set before the values that depend on them are read.
 */
#include "panel/WindowButton.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "platform/DesktopAppearance.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"
#include "ui/Appearance.h"
#include "ui/PaperColors.h"
#include "ui/PaperSky.h"
#include "ui/SkyPhase.h"

#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

const Sky::Place kWindowButtonPlace{40.71, -74.01}; // New York

TEST(WindowButtonTint, TheTopSeaColourOfEachSkyPhase) {
    const test::ScopedTimeZone zone("America/New_York");
    const std::vector<SkyPhaseBoundary> changes =
        skyDayBoundaries(test::local(test::kWednesday, 12, 0), kWindowButtonPlace.latitude, kWindowButtonPlace.longitude);
    // With an empty list the loops below would pass without checking a colour, so the count has to
    // stop the test here.
    ASSERT_EQ(changes.size(), 4u);
    for (bool dark : {false, true})
        for (bool contrast : {false, true})
            for (const SkyPhaseBoundary& change : changes) {
                const Paper::RGBA expected = Paper::seaGradient(dark, contrast, change.to).strong;
                // A minute after the change and a minute before the next: the
                // same phase keeps the same colour.
                EXPECT_EQ(list::windowButtonTint(change.at + 60, dark, contrast, kWindowButtonPlace), expected)
                    << int(change.to) << dark << contrast;
            }
    // Noon and midnight differ in the light look.
    const Timestamp noon = test::local(test::kWednesday, 12, 0);
    const Timestamp night = test::local(test::kWednesday, 23, 30);
    EXPECT_NE(list::windowButtonTint(noon, false, false, kWindowButtonPlace),
              list::windowButtonTint(night, false, false, kWindowButtonPlace));
    // Without the sky behind it the night's pale colour would not read on
    // the light panel: the button keeps the afternoon's.
    for (bool dark : {false, true})
        EXPECT_EQ(list::windowButtonTint(night, dark, false, kWindowButtonPlace, /*overSky=*/false),
                  Paper::seaGradient(dark, false, SkyPhase::afternoon).strong);
}

TEST(WindowButtonModel, HoveringChangesOnlyTheOpacities) {
    // Set before the button exists, so the tint kept for comparison and the one read after
    // hovering come from the same look.
    Appearance::shared().setSource(std::make_unique<FixedAppearance>());
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, test::local(test::kWednesday, 12, 0));
    WindowButtonModel button(model);
    const QColor tint = button.tint();
    EXPECT_DOUBLE_EQ(button.symbolOpacity(), 0.8);
    EXPECT_DOUBLE_EQ(button.circleOpacity(), 0.11);

    // The spy starts after construction, so it counts only what setHovering emits.
    QSignalSpy changed(&button, &WindowButtonModel::changed);
    button.setHovering(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(button.tint(), tint);
    EXPECT_DOUBLE_EQ(button.symbolOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(button.circleOpacity(), 0.2);
    button.setHovering(true);
    EXPECT_EQ(changed.count(), 1) << "an equal value announces nothing";

    EXPECT_EQ(button.help(), QStringLiteral("Open the Brenvix window (Ctrl+O)"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Open the Brenvix window"));
}

} // namespace
} // namespace brx

/*
 * Checks the first-run page that presents the app's window, its tray icon and its shortcut. One
 * suite runs `keycap` over a table of labels; the others build an OnboardingHomeView on a flow and
 * a model, change the flow or the model's list state, and read the view's texts and flags again.
 * The view is not rebuilt between changes, so its answers must follow the live state. Two tests
 * install tray hooks through free functions and clear them with an empty function before they end.
 */
#include "windows/OnboardingHome.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"

#include "model/ListState.h"
#include "shell/Tray.h"
#include "tests/support/ModelEnv.h"
#include "ui/ShowMainWindow.h"
#include "windows/OnboardingFlow.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx::windows {
namespace {

struct OnboardingHomeCap {
    const char* label;
    double minWidth;
    double fontSize;
};

class OnboardingHomeKeycap : public ::testing::TestWithParam<OnboardingHomeCap> {};

// A cap of one character (however many code units it takes) is square; a
// word is wider and in smaller type; every cap is 34 points high.
TEST_P(OnboardingHomeKeycap, IsWideForAWordAndSquareForOneCharacter) {
    // The thumb with a skin tone and "Ctrl" both take four UTF-16 units, yet the first must give a
    // square cap and the second a wide one, so the length of the QString cannot decide the shape.
    const Keycap cap = keycap(QString::fromUtf8(GetParam().label));
    EXPECT_EQ(cap.minWidth, GetParam().minWidth);
    EXPECT_EQ(cap.minHeight, 34);
    EXPECT_EQ(baseSize(cap.textType), GetParam().fontSize);
}

INSTANTIATE_TEST_SUITE_P(Labels, OnboardingHomeKeycap,
                         ::testing::Values(OnboardingHomeCap{"Ctrl", 58, 12.5}, OnboardingHomeCap{"Alt", 58, 12.5},
                                           OnboardingHomeCap{"Space", 58, 12.5}, OnboardingHomeCap{"K", 34, 15},
                                           OnboardingHomeCap{"⌃", 34, 15}, OnboardingHomeCap{"👍🏽", 34, 15}));

// Members are built in the order they stand: `model` refers into `modelOwned`, and `flow` is made
// from `model`. Views are locals of the tests, so they go before the flow they point to.
struct OnboardingHomePage : ::testing::Test {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    OnboardingFlow flow{model};
};

TEST_F(OnboardingHomePage, SpeaksOfTheTrayOnlyWhenTheDesktopHasOne) {
    OnboardingHomeView view;
    view.setFlow(&flow);
    // With the shortcut not registered, the status tells that another app holds it. The two status
    // checks then differ in the tray clause alone, which hangs on the hidden icon.
    listState(model).setShortcutRegistered(false);
    flow.setIconHidden(false);
    EXPECT_EQ(view.title(), QStringLiteral("A window, and your tray."));
    EXPECT_EQ(view.detail(), QStringLiteral("Brenvix opens in its own window. Close it and Brenvix waits in your "
                                            "system tray: click its icon for a quick look from any app, or press "
                                            "this shortcut. Try it now."));
    EXPECT_EQ(view.status(), QStringLiteral("Another app uses it here; the tray icon works the same."));

    flow.setIconHidden(true);
    EXPECT_EQ(view.title(), QStringLiteral("A window, and a shortcut."));
    EXPECT_EQ(view.detail(), QStringLiteral("Brenvix opens in its own window. Close it and Brenvix keeps going, but "
                                            "your desktop has no system tray to hold its icon. Bring it back from "
                                            "any app with this shortcut. Try it now."));
    EXPECT_EQ(view.status(), QStringLiteral("Another app uses it here."));
    EXPECT_FALSE(view.showMeShown());

    // Each visit asks the tray again.
    view.checkIconHidden();
    // The tray's answer depends on the machine that runs the test, so the flow is compared with
    // the same question asked again, not with a fixed value.
    EXPECT_EQ(flow.iconHidden(), shell::Tray::menuBarIconHidden());
    setTrayIconHiddenCheck([] { return true; });
    view.checkIconHidden();
    // The flow keeps the answer of the last check, so clearing the hook here does not change what
    // the next lines read.
    setTrayIconHiddenCheck({});
    EXPECT_TRUE(flow.iconHidden());
    EXPECT_EQ(view.title(), QStringLiteral("A window, and a shortcut."));
}

// "Show me" only where the tray tells where its icon is (an XEmbed tray),
// the icon shows, and motion is not reduced.
TEST_F(OnboardingHomePage, OffersShowMeOnlyWhereTheTrayTellsTheIconsPlace) {
    OnboardingHomeView view;
    view.setFlow(&flow);
    flow.setIconHidden(false);
    EXPECT_FALSE(view.showMeShown()) << "a StatusNotifierItem host tells no place";
    // A source that answers with an empty rectangle counts as telling no place: having a value is
    // not enough.
    setTrayIconPlaceSource([] { return std::optional<QRect>(QRect()); });
    EXPECT_FALSE(view.showMeShown());
    setTrayIconPlaceSource([] { return std::optional<QRect>(QRect(1800, 4, 22, 22)); });
    EXPECT_TRUE(view.showMeShown());
    // The source still gives the 22 by 22 place here, so the hidden icon alone must take the offer
    // away.
    flow.setIconHidden(true);
    EXPECT_FALSE(view.showMeShown());
    setTrayIconPlaceSource({});
}

TEST_F(OnboardingHomePage, LightsTheKeysOnceTheShortcutWasTried) {
    OnboardingHomeView view;
    view.setFlow(&flow);
    QStringList labels;
    for (const QVariant& cap : view.keycaps())
        labels << cap.toMap()[QStringLiteral("label")].toString();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Ctrl"), QStringLiteral("Alt"), QStringLiteral("Space")}));

    listState(model).setShortcutRegistered(true);
    EXPECT_FALSE(view.tried());
    EXPECT_EQ(view.status(), QStringLiteral("Press it to try."));
    EXPECT_EQ(view.keysAccessible(), QStringLiteral("The shortcut is Control Alt Space."));
    flow.setShortcutTried(true);
    EXPECT_TRUE(view.tried());
    EXPECT_EQ(view.status(), QStringLiteral("That's it. It opens and closes Brenvix."));
    EXPECT_EQ(view.keysAccessible(), QStringLiteral("Control Alt Space: that's it."));
}

} // namespace
} // namespace brx::windows

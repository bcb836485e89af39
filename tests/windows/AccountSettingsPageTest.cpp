// The accounts page's own state: setup sheets asked for from elsewhere, and
// the sharing consent that Google's sheet waits for.

#include "data/DataSharing.h"
#include "model/AppModel.h"
#include "model/ListState.h"
#include "tests/support/ModelEnv.h"
#include "windows/AccountSettingsPage.h"

#include <gtest/gtest.h>

namespace brx::account_settings_page_test {
namespace {

TEST(AccountSettingsPage, APendingGoogleSetupPassesTheConsentSheetFirst) {
    AppModel model(test::modelEnv());
    model.list().setPendingSetup(SetupSheet::google);
    windows::AccountSettingsPage page(model);
    EXPECT_EQ(model.list().pendingSetup(), std::nullopt);
    EXPECT_EQ(page.setup(), SetupSheet::sharing);
    EXPECT_EQ(page.afterAgreeing(), SetupSheet::google);

    data::agreeToDataSharing(model);
    page.closeSetup();
    EXPECT_EQ(page.setup(), SetupSheet::google);
    EXPECT_EQ(page.afterAgreeing(), std::nullopt);
    page.closeSetup();
    EXPECT_EQ(page.setup(), std::nullopt);
}

TEST(AccountSettingsPage, ClosingTheConsentWithoutAgreeingOpensNothingAndLaterRequestsAreTaken) {
    AppModel model(test::modelEnv());
    windows::AccountSettingsPage page(model);
    page.openSetup(SetupSheet::google);
    page.closeSetup();
    EXPECT_EQ(page.setup(), std::nullopt);

    model.list().setPendingSetup(SetupSheet::slack);
    EXPECT_EQ(page.setup(), SetupSheet::slack);
    EXPECT_EQ(model.list().pendingSetup(), std::nullopt);
}

} // namespace
} // namespace brx::account_settings_page_test

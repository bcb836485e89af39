// The rows under the left-out line: the learned button into the general
// settings and its disabled state without a way to open Settings.

#include "day/CheckedRows.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "state/Preferences.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "triage/Learn.h"

#include <gtest/gtest.h>

namespace brx::checked_rows_test {
namespace {

// Drives the rows model directly against a real app model on a fixed clock. A test changes
// preferences, lessons or the settings tab in the model's state, calls refresh where the rows must
// take up the change, and reads back what they show or open.
constexpr Timestamp kNow{800000000};

struct CheckedRows : ::testing::Test {
    CheckedRows() { test::setNow(model, kNow); }
    // Sets both the preference and the lesson about it, as the row's text needs the two to agree.
    void learnFewerFromAna() {
        coreState(model).mutatePrefs([](Preferences& p) { p.fewerFromPeople = {"ana@x.example"}; });
        triage::learn(model, QStringLiteral("ana@x.example"), QStringLiteral("Ana"), Learned::Kind::fewer);
    }
    test::ScopedLocale english;
    // Declared before the reference below, which binds to it during construction.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST_F(CheckedRows, TheLearnedRowComesAndGoesWithTheLesson) {
    day::CheckedRowsModel rows(model);
    EXPECT_FALSE(rows.shown());
    learnFewerFromAna();
    rows.refresh();
    EXPECT_TRUE(rows.shown());
    EXPECT_EQ(rows.learned(), QStringLiteral("Learned this week: fewer from Ana"));
    EXPECT_EQ(rows.thisWeek(), QString());
    // Only the preference is cleared, not the lesson, and that alone must hide the row.
    coreState(model).mutatePrefs([](Preferences& p) { p.fewerFromPeople.clear(); });
    rows.refresh();
    EXPECT_FALSE(rows.shown());
}

TEST_F(CheckedRows, TheLearnedButtonOpensTheGeneralTabOnlyWhenSettingsCanOpen) {
    day::CheckedRowsModel rows(model);
    // Starts on a tab other than general, so an unwanted switch would show.
    listState(model).setSettingsTab(QStringLiteral("accounts"));
    EXPECT_FALSE(rows.canOpenSettings());
    rows.openLearned();
    EXPECT_EQ(listState(model).settingsTab(), QStringLiteral("accounts"));

    QStringList tabWhenOpened;
    // Records the tab at the moment of the call, which proves that general is chosen before
    // Settings opens.
    rows.setOpenSettings([&] { tabWhenOpened << listState(model).settingsTab(); });
    EXPECT_TRUE(rows.canOpenSettings());
    rows.openLearned();
    // A list of one entry also proves that the callback ran once.
    EXPECT_EQ(tabWhenOpened, QStringList{QStringLiteral("general")});
}

} // namespace
} // namespace brx::checked_rows_test

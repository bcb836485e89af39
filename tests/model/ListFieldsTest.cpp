// The first values of the model's list, window, notice and writing fields.

#include "model/AboutYouFile.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/FirstValue.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace brx;

namespace {

// Supplies home(), which the model's environment is built on, so the model finds no files from
// earlier use and its fields hold their first values.
class ListFields : public test::TempHome {};

using brx::test::FirstValue;

} // namespace

// A fresh model: the today page, no filter, no problem, every sheet closed,
// an empty writing memory and menu state, and the settings on "general".
TEST_F(ListFields, FreshModelStartsAsGiven) {
    OwnedModel modelOwned(test::modelEnv(home()));
    AppModel& model = *modelOwned;
    // Each entry pairs a field name for the failure message with a check on the finished model.
    // The checks take the model as const and share one instance, so their order does not matter.
    const std::vector<FirstValue> table = {
        {"productHome", [](const AppModel& m) { return listState(m).productHome() == ProductHome::today; }},
        {"listSource", [](const AppModel& m) { return !listState(m).listSource().has_value(); }},
        {"problems",
         [](const AppModel& m) {
             return !listState(m).lastError() && !listState(m).lastErrorAt && !listState(m).lastErrorSource &&
                    listState(m).health().empty() && !listState(m).dismissedProblem();
         }},
        {"managed",
         [](const AppModel& m) {
             // A key that was never set must give an empty optional, not a default value that
             // could pass for a real setting.
             return !listState(m).managed(QStringLiteral("SlackWhenAway")).has_value();
         }},
        {"sheets and pages",
         [](const AppModel& m) {
             return !listState(m).surveyShown() && !listState(m).paletteOpen() &&
                    !listState(m).historyOpen() && !listState(m).peopleOpen() &&
                    !listState(m).shortcutsOpen() && !listState(m).simpleSettingsOpen() &&
                    !listState(m).mainWindowIsOpen() && !listState(m).personOpen() &&
                    !listState(m).bookTurnedTo() && !listState(m).pendingSetup();
         }},
        {"menu",
         [](const AppModel& m) {
             // The two asked fields are compared with 0 and the rest are flags, so a fresh menu
             // has no request waiting.
             const MenuState& s = listState(m).menu();
             return !s.windowKey && !s.itemPanel && !s.listHasKeys && !s.pressAsked && s.sendAsked == 0 &&
                    s.findAsked == 0 && !s.sidebarShown;
         }},
        {"writing",
         [](const AppModel& m) {
             // Comparing with a default-built WritingMemory would still pass if that default
             // changed, so taught is checked by name as well.
             return listState(m).writing() == WritingMemory{} && !listState(m).writing().taught &&
                    listState(m).learningWriting.empty() && listState(m).writingGeneration == 0;
         }},
        {"aboutYou",
         [](const AppModel& m) {
             // Construction has read the missing file: the template, not written.
             return listState(m).aboutYou() == aboutYouTemplate() && !listState(m).aboutYouUnreadable() &&
                    !listState(m).aboutYouSaveFailed() && !listState(m).aboutYouSetAside() &&
                    listState(m).aboutYouLoaded && !listState(m).aboutYouUnsaved &&
                    !listState(m).aboutYouOnDisk;
         }},
        {"settingsTab",
         [](const AppModel& m) { return listState(m).settingsTab() == QStringLiteral("general"); }},
        {"service objects",
         [](const AppModel& m) { return listState(m).notifier != nullptr && listState(m).usage != nullptr; }},
        {"list bookkeeping",
         [](const AppModel& m) {
             // Covers fields of several kinds: optional values must be unset, collections empty
             // and the quitting flag false. A new field of this bookkeeping belongs in this row.
             return !listState(m).deck() && !listState(m).readingProgress() &&
                    listState(m).draftingLoopIDs().empty() && listState(m).listOpenedAt.empty() &&
                    listState(m).cardsOpened.empty() && !listState(m).keptHistoryByPerson &&
                    !listState(m).quitting;
         }},
        // Construction shows the restored list to the widget: the snapshot
        // written then, of now.
        {"lastWidgetSnapshot",
         [](const AppModel& m) {
             // The presence check comes first because the second half reads through the value. The
             // time is compared with the model's own exactNow, so the row holds only while nothing
             // has moved that time since construction.
             return listState(m).lastWidgetSnapshot &&
                    listState(m).lastWidgetSnapshot->checkedAt == coreState(m).exactNow;
         }},
    };
    // Uses EXPECT so that one wrong field does not hide the others; the name tells which row
    // failed.
    for (const auto& row : table)
        EXPECT_TRUE(row.holds(model)) << row.field;
}

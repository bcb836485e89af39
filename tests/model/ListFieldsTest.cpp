// The first values of the model's list, window, notice and writing fields.

#include "model/AboutYouFile.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "tests/support/FirstValue.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>

using namespace brx;

namespace {

class ListFields : public test::TempHome {};

using brx::test::FirstValue;

} // namespace

// A fresh model: the today page, no filter, no problem, every sheet closed,
// an empty writing memory and menu state, and the settings on "general".
TEST_F(ListFields, FreshModelStartsAsGiven) {
    AppModel model(test::modelEnv(home()));
    const std::vector<FirstValue> table = {
        {"productHome", [](const AppModel& m) { return m.list().productHome() == ProductHome::today; }},
        {"listSource", [](const AppModel& m) { return !m.list().listSource().has_value(); }},
        {"problems",
         [](const AppModel& m) {
             return !m.list().lastError() && !m.list().lastErrorAt && !m.list().lastErrorSource &&
                    m.list().health().empty() && !m.list().dismissedProblem();
         }},
        {"managed",
         [](const AppModel& m) { return !m.list().managed(QStringLiteral("SlackWhenAway")).has_value(); }},
        {"sheets and pages",
         [](const AppModel& m) {
             return !m.list().surveyShown() && !m.list().paletteOpen() && !m.list().historyOpen() &&
                    !m.list().peopleOpen() && !m.list().shortcutsOpen() && !m.list().simpleSettingsOpen() &&
                    !m.list().mainWindowIsOpen() && !m.list().personOpen() && !m.list().bookTurnedTo() &&
                    !m.list().pendingSetup();
         }},
        {"menu",
         [](const AppModel& m) {
             const MenuState& s = m.list().menu();
             return !s.windowKey && !s.itemPanel && !s.listHasKeys && !s.pressAsked && s.sendAsked == 0 &&
                    s.findAsked == 0 && !s.sidebarShown;
         }},
        {"writing",
         [](const AppModel& m) {
             return m.list().writing() == WritingMemory{} && !m.list().writing().taught &&
                    m.list().learningWriting.empty() && m.list().writingGeneration == 0;
         }},
        {"aboutYou",
         [](const AppModel& m) {
             // Construction has read the missing file: the template, not written.
             return m.list().aboutYou() == aboutYouTemplate() && !m.list().aboutYouUnreadable() &&
                    !m.list().aboutYouSaveFailed() && !m.list().aboutYouSetAside() &&
                    m.list().aboutYouLoaded && !m.list().aboutYouUnsaved && !m.list().aboutYouOnDisk;
         }},
        {"settingsTab",
         [](const AppModel& m) { return m.list().settingsTab() == QStringLiteral("general"); }},
        {"service objects",
         [](const AppModel& m) { return m.list().notifier != nullptr && m.list().usage != nullptr; }},
        {"list bookkeeping",
         [](const AppModel& m) {
             return !m.list().deck() && !m.list().readingProgress() && m.list().draftingLoopIDs().empty() &&
                    m.list().listOpenedAt.empty() && m.list().cardsOpened.empty() &&
                    !m.list().keptHistoryByPerson && !m.list().quitting;
         }},
        // Construction shows the restored list to the widget: the snapshot
        // written then, of now.
        {"lastWidgetSnapshot",
         [](const AppModel& m) {
             return m.list().lastWidgetSnapshot && m.list().lastWidgetSnapshot->checkedAt == m.core().exactNow;
         }},
    };
    for (const auto& row : table)
        EXPECT_TRUE(row.holds(model)) << row.field;
}

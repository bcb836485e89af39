// The first values of the model's list, window, notice and writing fields.

#include "model/AboutYouFile.h"
#include "model/AppModel.h"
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
        {"productHome", [](const AppModel& m) { return m.productHome() == ProductHome::today; }},
        {"listSource", [](const AppModel& m) { return !m.listSource().has_value(); }},
        {"problems",
         [](const AppModel& m) {
             return !m.lastError() && !m.lastErrorAt && !m.lastErrorSource && m.health().empty() &&
                    !m.dismissedProblem();
         }},
        {"managed",
         [](const AppModel& m) { return !m.managed(QStringLiteral("SlackWhenAway")).has_value(); }},
        {"sheets and pages",
         [](const AppModel& m) {
             return !m.surveyShown() && !m.paletteOpen() && !m.historyOpen() && !m.peopleOpen() &&
                    !m.shortcutsOpen() && !m.simpleSettingsOpen() && !m.mainWindowIsOpen() &&
                    !m.personOpen() && !m.bookTurnedTo() && !m.pendingSetup();
         }},
        {"menu",
         [](const AppModel& m) {
             const MenuState& s = m.menu();
             return !s.windowKey && !s.itemPanel && !s.listHasKeys && !s.pressAsked && s.sendAsked == 0 &&
                    s.findAsked == 0 && !s.sidebarShown;
         }},
        {"writing",
         [](const AppModel& m) {
             return m.writing() == WritingMemory{} && !m.writing().taught && m.learningWriting.empty() &&
                    m.writingGeneration == 0;
         }},
        {"aboutYou",
         [](const AppModel& m) {
             // Construction has read the missing file: the template, not written.
             return m.aboutYou() == aboutYouTemplate() && !m.aboutYouUnreadable() && !m.aboutYouSaveFailed() &&
                    !m.aboutYouSetAside() && m.aboutYouLoaded && !m.aboutYouUnsaved && !m.aboutYouOnDisk;
         }},
        {"settingsTab", [](const AppModel& m) { return m.settingsTab() == QStringLiteral("general"); }},
        {"service objects", [](const AppModel& m) { return m.notifier != nullptr && m.usage != nullptr; }},
        {"list bookkeeping",
         [](const AppModel& m) {
             return !m.deck() && !m.readingProgress() && m.draftingLoopIDs().empty() &&
                    m.listOpenedAt.empty() && m.cardsOpened.empty() && !m.lastWidgetSnapshot &&
                    !m.keptHistoryByPerson && !m.quitting;
         }},
    };
    for (const auto& row : table)
        EXPECT_TRUE(row.holds(model)) << row.field;
}

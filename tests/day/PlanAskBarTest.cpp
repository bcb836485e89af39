// The plan ask bar: its texts with the palette's real key, and the click that
// closes the history and a person's page before it opens the palette.

#include "day/PlanAskBar.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Person.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <memory>

namespace brx::plan_ask_bar_test {
namespace {

struct AskWorld {
    ModelHolder model = makeModel(test::modelEnv());
    void coverTheList() {
        Person ana;
        ana.name = QStringLiteral("Ana Ruiz");
        listState(*model).setHistoryOpen(true);
        listState(*model).setPersonOpen(ana);
    }
};

TEST(PlanAskBar, OpensThePaletteOverWhateverCoversTheList) {
    AskWorld w;
    day::PlanAskBarModel bar(*w.model);
    EXPECT_EQ(bar.keyText(), u"Ctrl+K");
    EXPECT_EQ(bar.text(), u"Ask about your day, or say what to hand off");
    EXPECT_EQ(bar.help(), u"Ask Brenvix (Ctrl+K): find anyone or anything, or tell it what to do");
    EXPECT_EQ(bar.spoken(), u"Ask Brenvix");
    w.coverTheList();
    bar.askBarClicked();
    EXPECT_FALSE(listState(*w.model).historyOpen());
    EXPECT_FALSE(listState(*w.model).personOpen().has_value());
    EXPECT_TRUE(listState(*w.model).paletteOpen());
    bar.askBarClicked();
    EXPECT_TRUE(listState(*w.model).paletteOpen());
}

} // namespace
} // namespace brx::plan_ask_bar_test

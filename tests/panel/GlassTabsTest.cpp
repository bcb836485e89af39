// The glass tab bar: its titles, counts, help and accessible labels for
// each page shown beside the list, and what a click on each tab does.
#include "panel/GlassTabs.h"

#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Person.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"

#include <QVariantList>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace glass_tabs_test {
using namespace brx;

// Each test gets a model of its own, set to Wednesday at 10:00 with glassSea on. That preference
// matters to every test about pages: with it off, glassBesidePage answers today even while People
// is open, as the end of ClicksOpenAndCloseThePages shows.
class GlassTabs : public ::testing::Test {
  protected:
    void SetUp() override {
        test::setNow(model, test::local(test::kWednesday, 10, 0));
        coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = true; });
    }
    // The id tells the cards apart and the counterpart decides which person they count under: two
    // ids from "Ana" add 2 to Today but only 1 to People.
    void addFrom(const QString& id, const QString& who) {
        Loop loop = test::loop(id);
        loop.counterpart = who;
        addLoop(model, loop);
    }
    Person ana() const {
        Person p;
        p.name = QStringLiteral("Ana");
        return p;
    }

    // The order of these three members matters. The model is built from the world's env() and the
    // reference from the model; since members are destroyed in reverse, the world outlives the
    // model.
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
};

TEST_F(GlassTabs, TitlesCountsAndLabelsFollowTheListAndThePeople) {
    auto tabs = list::tabs(model);
    EXPECT_EQ(tabs[0].title, "Today");
    EXPECT_EQ(tabs[1].title, "People");
    EXPECT_EQ(tabs[2].title, "Zozazo");
    // Nothing open: the counts are 0 and read in the labels all the same.
    EXPECT_EQ(tabs[0].count, 0);
    EXPECT_EQ(tabs[0].accessibleLabel, "Today, 0");
    EXPECT_EQ(tabs[1].accessibleLabel, "People, 0");
    // No count is not the same as a count of 0. This tab holds nullopt, so its label is the bare
    // title, while an empty Today still reads "Today, 0".
    EXPECT_EQ(tabs[2].count, std::nullopt);
    EXPECT_EQ(tabs[2].accessibleLabel, "Zozazo");
    EXPECT_EQ(tabs[0].shortcut, "");
    EXPECT_EQ(tabs[1].shortcut, "Ctrl+P");
    EXPECT_EQ(tabs[2].shortcut, "Ctrl+Y");

    // Three cards from two people, so that the two counts differ: Today goes to 3 and People to 2.
    addFrom(QStringLiteral("gmail:1"), QStringLiteral("Ana"));
    addFrom(QStringLiteral("gmail:2"), QStringLiteral("Ana"));
    addFrom(QStringLiteral("gmail:3"), QStringLiteral("Jonas"));
    // The tabs are asked for again because the first answer was taken before the cards were added.
    tabs = list::tabs(model);
    EXPECT_EQ(tabs[0].accessibleLabel, "Today, 3");
    EXPECT_EQ(tabs[1].accessibleLabel, "People, 2");

    // The bar draws a count only from 1.
    GlassTabsModel bar(model);
    // The maps hold the count as text ready to draw. A missing key would also read as "" through
    // toString(), so the check on the third tab passes for either.
    EXPECT_EQ(bar.tabMaps()[0].toMap()[QStringLiteral("count")].toString(), "3");
    EXPECT_EQ(bar.tabMaps()[2].toMap()[QStringLiteral("count")].toString(), "");
}

TEST_F(GlassTabs, DrawnCountsAndLabelsByHowManyCardsAndPeople) {
    struct Case {
        const char* name;
        std::vector<const char*> from; // one open card from each
        const char* today;             // the count drawn ("" none)
        const char* todayLabel;
        const char* people;
        const char* peopleLabel;
    };
    const std::vector<Case> cases{
        {"nothing open", {}, "", "Today, 0", "", "People, 0"},
        {"one card", {"Ana"}, "1", "Today, 1", "1", "People, 1"},
        {"two cards from one person", {"Ana", "Ana"}, "2", "Today, 2", "1", "People, 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds its own world and model instead of using the fixture's. In a shared
        // model the cards would add up: the last case would find 3 cards, not 2.
        test::ModelWorld caseWorld;
        OwnedModel caseModelOwned{caseWorld.env()};
        AppModel& caseModel = *caseModelOwned;
        test::setNow(caseModel, test::local(test::kWednesday, 10, 0));
        coreState(caseModel).mutatePrefs([](Preferences& p) { p.glassSea = true; });
        // Raised before use, so the ids run gmail:1, gmail:2 and stay distinct within a case even
        // when the sender repeats.
        int n = 0;
        for (const char* who : c.from) {
            Loop loop = test::loop(QStringLiteral("gmail:%1").arg(++n));
            loop.counterpart = QString::fromLatin1(who);
            addLoop(caseModel, loop);
        }
        // The bar is made after the cards are in, so this test checks what it draws for a given
        // state, not how it follows a change.
        GlassTabsModel bar(caseModel);
        const QVariantList tabs = bar.tabMaps();
        const auto field = [&tabs](int tab, const char* key) {
            return tabs[tab].toMap()[QString::fromLatin1(key)].toString();
        };
        EXPECT_EQ(field(0, "title"), "Today");
        EXPECT_EQ(field(0, "count"), c.today);
        EXPECT_EQ(field(0, "accessibleLabel"), c.todayLabel);
        EXPECT_EQ(field(1, "title"), "People");
        EXPECT_EQ(field(1, "count"), c.people);
        EXPECT_EQ(field(1, "accessibleLabel"), c.peopleLabel);
        EXPECT_EQ(field(2, "title"), "Zozazo");
        EXPECT_EQ(field(2, "count"), "") << "Zozazo never shows a count";
        EXPECT_EQ(field(2, "accessibleLabel"), "Zozazo");
    }
}

// The selected tab and the help text answer different questions. With a person page over People,
// tab 1 is selected yet keeps its opening help, because a click there only closes the person page
// and leaves People open. It offers to close People only when People stands alone.
TEST_F(GlassTabs, SelectionAndHelpFollowThePageBeside) {
    struct Case {
        const char* name;
        bool people;
        bool person;
        bool history;
        int selected;
        const char* peopleHelp;
        const char* historyHelp;
    };
    const char* openPeople = "People: everyone you have something open with (Ctrl+2)";
    const char* closePeople = "Close People: back to Today (Ctrl+1)";
    const char* openHistory = "Zozazo: today and the days before (Ctrl+3)";
    const char* closeHistory = "Close Zozazo: back to Today (Ctrl+1)";
    const Case cases[] = {
        {"nothing open", false, false, false, 0, openPeople, openHistory},
        {"People", true, false, false, 1, closePeople, openHistory},
        {"a person page over People", true, true, false, 1, openPeople, openHistory},
        {"Zozazo", false, false, true, 2, openPeople, closeHistory},
    };
    for (const Case& c : cases) {
        // The cases share one model, so all three pages are set each time, also to closed;
        // otherwise a page opened by an earlier case would leak into the next.
        ListState& list = listState(model);
        list.setPeopleOpen(c.people);
        // The explicit optional is needed: a Person and std::nullopt have no common type for the
        // conditional to take.
        list.setPersonOpen(c.person ? std::optional<Person>(ana()) : std::nullopt);
        list.setHistoryOpen(c.history);
        const auto tabs = list::tabs(model);
        // All three tabs are compared, so a case fails as well when a second tab is selected
        // beside the expected one.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(tabs[std::size_t(i)].selected, i == c.selected) << c.name << " tab " << i;
        EXPECT_EQ(tabs[0].help, "Today: what needs you (Ctrl+1)") << c.name;
        EXPECT_EQ(tabs[1].help, c.peopleHelp) << c.name;
        EXPECT_EQ(tabs[2].help, c.historyHelp) << c.name;
    }
}

// This is one long walk, not separate cases: each click starts from the pages the click before it
// left open, so a step cannot be moved or dropped on its own.
TEST_F(GlassTabs, ClicksOpenAndCloseThePages) {
    ListState& list = listState(model);
    // A person page over People: People stays open, the page closes.
    list.setPeopleOpen(true);
    list.setPersonOpen(ana());
    list::chooseGlassTab(model, 1);
    EXPECT_TRUE(list.peopleOpen());
    EXPECT_FALSE(list.personOpen().has_value());
    // People alone: closed, Today selected.
    list::chooseGlassTab(model, 1);
    EXPECT_FALSE(list.peopleOpen());
    EXPECT_EQ(list::glassBesidePage(model), list::GlassTab::today);
    // Zozazo, then People: Zozazo closes and People opens.
    list::chooseGlassTab(model, 2);
    EXPECT_EQ(list::glassBesidePage(model), list::GlassTab::book);
    list::chooseGlassTab(model, 1);
    EXPECT_FALSE(list.historyOpen());
    EXPECT_EQ(list::glassBesidePage(model), list::GlassTab::people);
    // Today closes it all.
    list.setPersonOpen(ana());
    // The palette is opened as well to show that a click on Today closes more than the pages
    // beside the list.
    list.setPaletteOpen(true);
    list::chooseGlassTab(model, 0);
    EXPECT_FALSE(list.peopleOpen());
    EXPECT_FALSE(list.personOpen().has_value());
    EXPECT_FALSE(list.paletteOpen());
    EXPECT_EQ(list::glassBesidePage(model), list::GlassTab::today);
    // People open outside the glass look is no page beside the list.
    list.setPeopleOpen(true);
    // People is still open here; only the preference changes. That alone brings the answer back to
    // today.
    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = false; });
    EXPECT_EQ(list::glassBesidePage(model), list::GlassTab::today);
}

} // namespace glass_tabs_test

// The one-list window's chrome: the sidebar's places (selection, badges,
// tool tips, what a click does) and the source chips (places and their
// keys, counts, "Set up" chips, what a click does).

#include "windows/OneListViews.h"

#include "foundation/APIError.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <ranges>
#include <vector>

namespace brx::windows {
namespace {

using Id = SidebarPlace::Id;
using S = Loop::Source;

// Tests the sidebar places and the source chips of the one-list window against a model with the
// glass look and the one list switched on. Each test puts the model into a state, by adding loops
// or setting the home, the open panels or the chosen source, and then reads the places or chips
// computed from it. Tests of clicks go the other way: they call the action and check the model's
// list state. A new fixture for each test means that every one starts without loops.
struct OneList : ::testing::Test {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;

    OneList() {
        coreState(model).mutatePrefs([](Preferences& p) {
            p.glassSea = true;
            p.oneList = true;
        });
    }
    void add(const char* id, S source) {
        addLoop(model, test::loop(QString::fromLatin1(id), Loop::Kind::reply, source));
    }
    // The id must be in the list, since the result of the search is used without a check. The
    // reference points into the caller's vector, so the vector has to be kept in a variable for as
    // long as the place is used.
    const SidebarPlace& place(const std::vector<SidebarPlace>& places, Id id) {
        return *std::ranges::find(places, id, &SidebarPlace::id);
    }
    // Returns a list and not a single id, so a test notices two selected places as well as none.
    std::vector<Id> selected() {
        std::vector<Id> out;
        for (const SidebarPlace& p : sidebarPlaces(model, false))
            if (p.selected)
                out.push_back(p.id);
        return out;
    }
};

TEST_F(OneList, TheSelectedPlaceFollowsTheHomeAndWhatIsBeside) {
    struct Case {
        ProductHome home;
        bool people;
        bool history;
        std::vector<Id> selected;
    };
    // An open panel counts on the Today home alone: with people open, today selects People, but
    // meetings stays on Meetings. The inbox has no place in the sidebar, so nothing is selected
    // there.
    const Case cases[] = {
        {ProductHome::today, false, false, {Id::today}},
        {ProductHome::today, true, false, {Id::people}},
        {ProductHome::today, false, true, {Id::zozazo}},
        // People and Zozazo only on the Today home.
        {ProductHome::meetings, true, false, {Id::meetings}},
        {ProductHome::voice, false, true, {Id::voice}},
        {ProductHome::here, false, false, {Id::headsUp}},
        {ProductHome::inbox, false, false, {}},
    };
    for (const Case& c : cases) {
        // Packs the row into one number: the history flag adds 1, the people flag 2 and the home 4
        // times its value, so each combination has its own label.
        SCOPED_TRACE(int(c.home) * 4 + c.people * 2 + c.history);
        // All three values are set for every row, because the rows share one model and an open
        // panel would otherwise carry over.
        listState(model).setProductHome(c.home);
        listState(model).setPeopleOpen(c.people);
        listState(model).setHistoryOpen(c.history);
        EXPECT_EQ(selected(), c.selected);
    }
}

TEST_F(OneList, BadgesShowInTheWideSidebarAndTitlesAsTipsInTheCompactOne) {
    // Read before any loop is added or dictation is switched on, so every badge is empty and the
    // accessible name is the bare title.
    std::vector<SidebarPlace> wide = sidebarPlaces(model, false);
    for (const SidebarPlace& p : wide) {
        SCOPED_TRACE(p.title.toStdString());
        EXPECT_TRUE(p.badge.isEmpty());
        EXPECT_TRUE(p.toolTip.isEmpty());
        EXPECT_EQ(p.accessibleName, p.title);
    }
    add("gmail:1", S::gmail);
    add("gmail:notes-2", S::gmail);
    coreState(model).mutatePrefs([](Preferences& p) { p.dictation = true; });
    wide = sidebarPlaces(model, false);
    // Both mails count for Today, but just the one with "notes" in its id counts for Meetings,
    // which gives 2 and 1.
    EXPECT_EQ(place(wide, Id::today).badge, QStringLiteral("2"));
    // A badge is added to the title after a comma, so a screen reader gets the count too.
    EXPECT_EQ(place(wide, Id::today).accessibleName, QStringLiteral("Today, 2"));
    EXPECT_EQ(place(wide, Id::meetings).badge, QStringLiteral("1"));
    EXPECT_EQ(place(wide, Id::voice).accessibleName, QStringLiteral("Voice typing, On"));
    EXPECT_EQ(place(wide, Id::headsUp).badge, QString());
    EXPECT_EQ(place(wide, Id::people).shortcut, QStringLiteral("Ctrl+P"));
    EXPECT_EQ(place(wide, Id::zozazo).shortcut, QStringLiteral("Ctrl+Y"));
    for (const SidebarPlace& p : sidebarPlaces(model, true))
        EXPECT_EQ(p.toolTip, p.title);
}

TEST_F(OneList, PeopleAndZozazoOpenOnTodayAndNeverCloseAgain) {
    // Starts away from Today to show that choosing People also changes the home.
    listState(model).setProductHome(ProductHome::meetings);
    choosePlace(model, Id::people);
    EXPECT_EQ(listState(model).productHome(), ProductHome::today);
    EXPECT_TRUE(listState(model).peopleOpen());
    // The second choice must not work as a switch: the panel stays open.
    choosePlace(model, Id::people);
    EXPECT_TRUE(listState(model).peopleOpen());

    choosePlace(model, Id::zozazo);
    EXPECT_TRUE(listState(model).historyOpen());
    choosePlace(model, Id::zozazo);
    EXPECT_TRUE(listState(model).historyOpen());

    choosePlace(model, Id::today);
    EXPECT_FALSE(listState(model).historyOpen());
    // Today alone is selected, so neither panel is still taking the selection.
    EXPECT_EQ(selected(), std::vector<Id>{Id::today});
}

TEST_F(OneList, ChipsTakeTheirPlacesKeysAndCounts) {
    add("gmail:1", S::gmail);
    add("claude:1", S::claudeCode);
    add("slack:1", S::slack);
    add("slack:2", S::slack);
    add("linear:1", S::linear);
    add("github:1", S::github);
    std::vector<SourceChip> chips = sourceChips(model);
    // All plus five sources. This has to stop the test on failure, because the loop below uses the
    // same index for the expected table.
    ASSERT_EQ(chips.size(), 6u);
    const struct {
        const char* title;
        int count;
        const char* tip;
        const char* key;
    } expected[] = {{"All", 0, "All (Ctrl+Alt+1)", "Ctrl+Alt+1"},       {"Email", 1, "Email (Ctrl+Alt+2)", "Ctrl+Alt+2"},
                    {"Agents", 1, "Agents (Ctrl+Alt+3)", "Ctrl+Alt+3"},  {"Slack", 2, "Slack (Ctrl+Alt+4)", "Ctrl+Alt+4"},
                    {"Linear", 1, "Linear (Ctrl+Alt+5)", "Ctrl+Alt+5"}, {"GitHub", 1, "GitHub (Ctrl+Alt+6)", "Ctrl+Alt+6"}};
    for (std::size_t i = 0; i < chips.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(chips[i].title, QString::fromLatin1(expected[i].title));
        EXPECT_EQ(chips[i].count, expected[i].count);
        EXPECT_EQ(chips[i].toolTip, QString::fromLatin1(expected[i].tip));
        EXPECT_EQ(chips[i].shortcut, QString::fromLatin1(expected[i].key));
        EXPECT_EQ(chips[i].selected, i == 0);
    }
    // Keys exist for the digits up to 9; the tenth place gets an empty string, not a key with two
    // digits.
    EXPECT_EQ(placeKey(9), QStringLiteral("Ctrl+Alt+9"));
    EXPECT_EQ(placeKey(10), QString());
}

TEST_F(OneList, SetUpChipsHaveNoKeyAndOpenTheirHome) {
    std::vector<SourceChip> chips = sourceChips(model);
    // Without loops there is the All chip, followed by the "Set up" chips of Email and Agents.
    ASSERT_EQ(chips.size(), 3u);
    EXPECT_EQ(chips[1].kind, SourceChip::Kind::setUp);
    EXPECT_EQ(chips[1].toolTip, QStringLiteral("Set up Email"));
    EXPECT_EQ(chips[2].toolTip, QStringLiteral("Set up Agents"));
    // Skips All, which is an ordinary chip.
    for (const SourceChip& c : chips | std::views::drop(1)) {
        EXPECT_TRUE(c.shortcut.isEmpty());
        EXPECT_EQ(c.count, 0);
    }
    // A source is chosen first, to show that opening a set-up home leaves the narrowed list as it
    // was.
    listState(model).setListSource(ListSource::slack);
    setUpListSource(model, ListSource::agents);
    EXPECT_EQ(listState(model).productHome(), ProductHome::agents);
    EXPECT_EQ(listState(model).listSource(), ListSource::slack);
}

TEST_F(OneList, OpeningASourceShowsItsPageOrNarrowsTheList) {
    add("slack:1", S::slack);
    // Goes through the chips model that the view uses, so clicks are given by row number and not
    // by source.
    SourceChipsModel view(model);
    view.setShown(true);
    // All, Slack, and the "Set up" chips of Email and Agents.
    ASSERT_EQ(view.all().size(), 4u);
    // Fixes which chip row 1 is, since both clicks below depend on it; a source with loops stands
    // before the "Set up" chips.
    ASSERT_EQ(view.all()[1].title, QStringLiteral("Slack"));
    // The Slack chip narrows, a second click widens again.
    view.activate(1);
    EXPECT_EQ(listState(model).listSource(), ListSource::slack);
    EXPECT_TRUE(view.all()[1].selected);
    EXPECT_FALSE(view.all()[0].selected);
    view.activate(1);
    // nullopt means no narrowing, which is the state that the All chip shows as selected.
    EXPECT_EQ(listState(model).listSource(), std::nullopt);
    EXPECT_TRUE(view.all()[0].selected);

    // Email has a page: the chosen source goes and the inbox shows.
    listState(model).setListSource(ListSource::slack);
    // A source with its own page opens that page instead of narrowing, and it also clears the
    // Slack choice, unlike the set-up action, which keeps it.
    openListSource(model, ListSource::email);
    EXPECT_EQ(listState(model).listSource(), std::nullopt);
    EXPECT_EQ(listState(model).productHome(), ProductHome::inbox);
}

} // namespace
} // namespace brx::windows

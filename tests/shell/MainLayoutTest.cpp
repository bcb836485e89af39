/*
 * Checks how a window width and a few settings become the main window's columns, and how
 * preferences choose its look. A table of widths feeds one parameterised test, which compares what
 * MainLayout::compute returns with the row. Many rows sit in pairs around a step, such as 639 and
 * 640, so a shifted limit shows up. Single tests cover what the table holds fixed, such as another
 * home or the previous item view.
 */
#include "shell/MainLayout.h"

#include <gtest/gtest.h>

namespace brx::shell {
namespace {

// The defaults are home on today and no stored choice of item view, so the table varies only the
// width and the glass.
MainLayout::Input layoutInput(bool glass, bool homeIsToday = true, std::optional<bool> previous = std::nullopt) {
    return {.glass = glass, .homeIsToday = homeIsToday, .previousItemViewChoice = previous};
}

struct WidthCase {
    const char* name;
    double width;
    bool glass;
    double sidebar;
    double content;
    bool dayBeside;
    bool wide;
    // True in each glass row, even at 639 where wide is false; on paper only from 960, together
    // with wide.
    bool twoPanes;
    // The day column of its own (0: none) and the list panel's fixed width
    // (0: it takes the rest).
    double dayColumn;
    double listPanel;
};

class MainLayoutWidths : public testing::TestWithParam<WidthCase> {};

TEST_P(MainLayoutWidths, GiveTheColumns) {
    const WidthCase& c = GetParam();
    const MainLayout l = MainLayout::compute(c.width, layoutInput(c.glass));
    EXPECT_EQ(l.sidebarWidth, c.sidebar);
    EXPECT_EQ(l.sidebarShown, c.sidebar > 0);
    EXPECT_EQ(l.sidebarCompact, c.sidebar == 60);
    EXPECT_EQ(l.contentWidth, c.content);
    EXPECT_TRUE(l.showsToday);
    EXPECT_EQ(l.dayBeside, c.dayBeside);
    EXPECT_EQ(l.wide, c.wide);
    // With no previous choice in the input, the detail and the item panel both follow wide; the
    // previous item view is what parts them.
    EXPECT_EQ(l.detailBeside, c.wide);
    EXPECT_EQ(l.itemPanel, c.wide);
    EXPECT_EQ(l.twoPanes, c.twoPanes);
    EXPECT_EQ(l.dayColumn, c.dayColumn > 0);
    // The column is 44 % of the content, at most 400: 760 gives 334.4, while 959 would give 421.96
    // and gets 400.
    EXPECT_DOUBLE_EQ(l.dayColumnWidth, c.dayColumn);
    EXPECT_EQ(l.listPanelWidth.value_or(0), c.listPanel);
    // The pane takes what the list panel leaves. At a glass width of 1039 the content is 1039 - 60
    // = 979, the panel 391.6 rounded to 392, and the pane 587.
    EXPECT_EQ(l.sidePaneWidth, c.wide ? c.content - c.listPanel : 0);
}

// Glass widths are window widths; the content width is what the sidebar
// leaves. Without glass the two are the same.
INSTANTIATE_TEST_SUITE_P(
    Table, MainLayoutWidths,
    testing::Values(
        WidthCase{"Glass639", 639, true, 0, 639, false, false, true, 0, 0},
        WidthCase{"Glass640", 640, true, 60, 580, false, false, true, 0, 0},
        WidthCase{"Glass1039", 1039, true, 60, 979, false, true, true, 0, 392},
        WidthCase{"Glass1040", 1040, true, 212, 828, false, true, true, 0, 331},
        WidthCase{"GlassContent779", 839, true, 60, 779, false, false, true, 0, 0},
        WidthCase{"GlassContent780", 840, true, 60, 780, false, true, true, 0, 320},
        WidthCase{"GlassContent800", 860, true, 60, 800, false, true, true, 0, 320},
        WidthCase{"GlassContent959", 1019, true, 60, 959, false, true, true, 0, 384},
        WidthCase{"GlassContent999", 1211, true, 212, 999, false, true, true, 0, 400},
        WidthCase{"GlassContent1000", 1212, true, 212, 1000, false, true, true, 0, 400},
        WidthCase{"Paper639", 639, false, 0, 639, false, false, false, 0, 0},
        WidthCase{"Paper1040", 1040, false, 0, 1040, true, true, true, 0, 400},
        WidthCase{"Paper759", 759, false, 0, 759, false, false, false, 0, 0},
        WidthCase{"Paper760", 760, false, 0, 760, true, false, false, 334.4, 0},
        WidthCase{"Paper779", 779, false, 0, 779, true, false, false, 342.76, 0},
        WidthCase{"Paper780", 780, false, 0, 780, true, false, false, 343.2, 0},
        WidthCase{"Paper800", 800, false, 0, 800, true, false, false, 352, 0},
        WidthCase{"Paper959", 959, false, 0, 959, true, false, false, 400, 0},
        WidthCase{"Paper960", 960, false, 0, 960, true, true, true, 0, 400},
        WidthCase{"Paper999", 999, false, 0, 999, true, true, true, 0, 400},
        WidthCase{"Paper1000", 1000, false, 0, 1000, true, true, true, 0, 400}),
    [](const testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

// Halves of the glass panel's 40 % round away from zero.
TEST(MainLayout, GlassPanelRoundsHalvesUp) {
    // 40 % of 828.75 (beside the wide sidebar) is 331.5.
    EXPECT_EQ(MainLayout::compute(828.75 + 212, layoutInput(true)).listPanelWidth, 332);
    // 40 % of 978.75 (beside the compact sidebar) is 391.5.
    EXPECT_EQ(MainLayout::compute(1038.75, layoutInput(true)).listPanelWidth, 392);
}

// Without a sidebar today stays, whatever the home: glass has none at 639, and paper none even at
// 1200. 640 and 1200 cover the compact and the wide sidebar.
TEST(MainLayout, AnotherHomeHidesTodayOnlyBesideASidebar) {
    const MainLayout::Input away = layoutInput(true, false);
    EXPECT_FALSE(MainLayout::compute(640, away).showsToday);
    EXPECT_FALSE(MainLayout::compute(1200, away).showsToday);
    EXPECT_TRUE(MainLayout::compute(639, away).showsToday);
    EXPECT_TRUE(MainLayout::compute(1200, layoutInput(false, false)).showsToday);
}

// Only a stored true takes the item panel away; a stored false acts like no choice. 1300 is wide
// with and without glass.
TEST(MainLayout, PreviousItemViewKeepsThePaneButHandsNoItemPanel) {
    for (const bool glass : {true, false}) {
        const MainLayout l = MainLayout::compute(1300, layoutInput(glass, true, true));
        EXPECT_TRUE(l.detailBeside);
        EXPECT_FALSE(l.itemPanel);
        EXPECT_TRUE(MainLayout::compute(1300, layoutInput(glass, true, false)).itemPanel);
    }
}

TEST(MainLook, FollowsTheSettings) {
    const auto look = [](bool todo, bool simple, bool classic) {
        Preferences p;
        p.todoMode = todo;
        p.simpleWindow = simple;
        p.classicLook = classic;
        return mainLook(p);
    };
    EXPECT_EQ(look(false, false, false), MainLook::full);
    EXPECT_EQ(look(true, true, false), MainLook::todo);
    EXPECT_EQ(look(false, true, false), MainLook::simple);
    EXPECT_EQ(look(false, true, true), MainLook::full);
    EXPECT_EQ(look(false, false, true), MainLook::full);
}

TEST(MainLayout, PaperStartsBelowTheHeader) {
    EXPECT_EQ(paperTopInset(true), 236);
    EXPECT_EQ(paperTopInset(false), 108);
}

} // namespace
} // namespace brx::shell

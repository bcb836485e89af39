// The main window's state is laid out for the window's width as it is made:
// a state made at a width holds what a state told that width later holds,
// and the window the registry opens is made at its size, with its state at
// that width.

#include "model/AppModel.h"
#include "shell/MainWindowState.h"
#include "tests/shell/OpenMainWindow.h"

#include <QQuickWindow>
#include <QVariantList>
#include <gtest/gtest.h>

namespace brx {
namespace {

// What the window's layout reads from its state.
QVariantList layoutOf(const shell::MainWindowState& s) {
    return {s.width(),          s.look(),          s.glass(),        s.sidebarShown(), s.sidebarWidth(),
            s.contentWidth(),   s.showsToday(),    s.dayBeside(),    s.detailBeside(), s.twoPanes(),
            s.dayColumn(),      s.listPanelWidth(), s.sidePaneWidth(), s.itemPanel(),  s.paneShows(),
            s.paneItemId(),     s.beach(),         s.emptyCaption()};
}

using MainWindowWidth = test::MainWindowTest;

TEST_F(MainWindowWidth, MadeAtAWidthItHoldsWhatTellingItThatWidthGives) {
    test::useSampleDay(model);
    for (const double width : {520.0, 900.0, 1240.0, 1600.0}) {
        shell::MainWindowState told(model);
        told.setWidth(width);
        const shell::MainWindowState made(model, nullptr, width);
        EXPECT_EQ(layoutOf(made), layoutOf(told)) << width;
    }
}

TEST_F(MainWindowWidth, TheWindowIsMadeAtItsSizeWithItsStateAtThatWidth) {
    test::useSampleDay(model);
    ASSERT_TRUE(open());
    EXPECT_EQ(window->width(), 1240);
    EXPECT_EQ(window->height(), 800);
    EXPECT_EQ(state->width(), 1240.0);
    shell::MainWindowState fresh(model, nullptr, 1240);
    EXPECT_EQ(layoutOf(*state), layoutOf(fresh));
}

} // namespace
} // namespace brx

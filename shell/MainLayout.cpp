/*
 * Works out the main window's look and measurements from preferences and a width, keeping nothing
 * between calls. The layout goes from the outside in: the sidebar is taken off first, and the
 * remaining content width then decides the panes and the panel sizes.
 */
#include "shell/MainLayout.h"

#include <algorithm>
#include <cmath>

namespace brx::shell {

MainLook mainLook(const Preferences& prefs) {
    if (prefs.todoMode)
        return MainLook::todo;
    if (prefs.simpleWindow && !prefs.classicLook)
        return MainLook::simple;
    return MainLook::full;
}

MainLayout MainLayout::compute(double width, const Input& input) {
    MainLayout l;
    l.glass = input.glass;
    if (input.glass && width >= 640) {
        // At 1040 the wide sidebar leaves 828 of content; at 1039 the compact one leaves 979.
        l.sidebarWidth = width >= 1040 ? kSidebarWidth : kCompactSidebarWidth;
        l.sidebarCompact = l.sidebarWidth == kCompactSidebarWidth;
        l.showsToday = input.homeIsToday;
        l.sidebarShown = true;
    }
    l.contentWidth = width - l.sidebarWidth;
    if (input.glass) {
        l.dayBeside = false;
        l.wide = l.contentWidth >= 780;
    } else {
        l.dayBeside = l.contentWidth >= 760;
        l.wide = l.contentWidth >= 960;
    }
    if (l.wide) {
        l.detailBeside = true;
        l.twoPanes = true;
        // An absent choice counts as off, so only an explicit true keeps the item panel away.
        l.itemPanel = input.previousItemViewChoice != true;
    } else {
        l.twoPanes = input.glass;
    }
    l.dayColumn = l.dayBeside && !l.twoPanes;
    if (l.dayColumn)
        l.dayColumnWidth = std::min(0.44 * l.contentWidth, 400.0);
    // With 828 of glass content the panel is round(331.2) = 331 and the pane 497; at 780 the floor
    // of 320 replaces 312.
    if (l.detailBeside) {
        // std::round takes halves away from zero.
        const double panel = l.contentWidth < 1000 && input.glass
                                 ? std::max(std::round(l.contentWidth * 400 / 1000), 320.0)
                                 : 400.0;
        l.listPanelWidth = panel;
        l.sidePaneWidth = std::max(l.contentWidth - panel, 0.0);
    }
    return l;
}

double paperTopInset(bool listIsClearNow) { return listIsClearNow ? 236 : kItemHeaderHeight; }

} // namespace brx::shell

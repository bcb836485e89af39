#pragma once

// The main window's look and, in the full look, its layout by width: the
// product sidebar (none, 60 points compact or 212 points), the day column,
// the list panel and the pane beside the list. The QML window feeds its
// width in and draws what comes out; every number of the layout is here.

#include "state/Preferences.h"

#include <optional>

namespace brx::shell {

// Which content the main window shows.
enum class MainLook { todo, simple, full };

// The to-do window while `todoMode` is on; else the simple look's window
// while `simpleWindow` is on without `classicLook`; else the full look.
MainLook mainLook(const Preferences& prefs);

struct MainLayout {
    // What the layout depends on besides the width.
    struct Input {
        // The glass look is in force.
        bool glass = false;
        // The product home is today.
        bool homeIsToday = true;
        // The previous item view is chosen (on), or not (off or absent).
        std::optional<bool> previousItemViewChoice;
    };

    bool glass = false;
    double sidebarWidth = 0;
    bool sidebarShown = false;
    // The sidebar is drawn compact (at 60 points).
    bool sidebarCompact = false;
    double contentWidth = 0;
    bool showsToday = true;
    bool dayBeside = false;
    bool wide = false;
    bool detailBeside = false;
    bool twoPanes = false;
    // The list panel gets the item panel hand-over (and the window keeps
    // held sends).
    bool itemPanel = false;
    // The day column of its own, left of the list panel.
    bool dayColumn = false;
    double dayColumnWidth = 0;
    // The list panel's fixed width while the pane beside is shown; none: it
    // takes the rest of the row.
    std::optional<double> listPanelWidth;
    // The pane beside the list: the rest of the content width.
    double sidePaneWidth = 0;

    // The layout for the offered width `width`.
    static MainLayout compute(double width, const Input& input);

    friend bool operator==(const MainLayout&, const MainLayout&) = default;
};

// The sidebar's widths.
inline constexpr double kCompactSidebarWidth = 60;
inline constexpr double kSidebarWidth = 212;
// The smallest frame of the full look and of the simple look's window.
inline constexpr double kFullLookMinWidth = 380;
inline constexpr double kSimpleLookMinWidth = 720;
inline constexpr double kMainMinHeight = 460;
// The height of an item's sky header.
inline constexpr double kItemHeaderHeight = 108;

// How far down the paper under the day column's hairline and the side pane
// starts: below the larger header of a clear list, else below the item
// header.
double paperTopInset(bool listIsClearNow);

} // namespace brx::shell

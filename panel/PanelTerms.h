#pragma once

// The few terms every part of the list panel decides by, each a test on the
// panel's own place and on the model, and the panel's shared helpers:
// opening a card or the main window, and the settings window. The panel's
// motion is one QML component (panel/qml/PanelAnimation.qml: 300 ms OutCubic,
// 150 ms InOutQuad under reduced motion, from ui/Theme's change animation).

#include "panel/PanelViewState.h"

#include <QString>
#include <cstddef>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// The day has wound down: today's override when one is set, else now is at
// or after today's wind-down time.
bool windingDown(const AppModel& model);

// The list is compact: never in the main window; in the tray's drop-down
// with the simple window look (and not the classic look), else with the
// glass look in force.
bool compactList(const AppModel& model, const PanelViewState& place);

// The list goes by promise groups: the glass look in force and the list
// not compact (so only inside the main window).
bool promiseView(const AppModel& model, const PanelViewState& place);

// The day's plan is due and offered here: due, no day column beside the
// list and the list not compact. While it holds no card shows focused.
bool planDueFlag(AppModel& model, const PanelViewState& place);

// Two panes in the glass look, and that with the one-list chrome.
bool glassTwoPane(const PanelViewState& place);
bool glassOneList(const PanelViewState& place);

// The fold: a list of 7 or more cards shows its first 6 unless its
// show-all flag is on; 6 or fewer always show whole.
inline constexpr std::size_t kFoldShown = 6;
inline constexpr std::size_t kFoldFrom = 7;
inline bool folds(std::size_t count) { return count >= kFoldFrom; }
// How many of `count` cards show.
inline std::size_t shownCount(std::size_t count, bool showAll) {
    return showAll || !folds(count) ? count : kFoldShown;
}

// Opens a card in the main window: the window's home goes back to today,
// the overlays close and the card opens; then the window comes to the front.
void openInWindow(AppModel& model, const QString& id);
// Brings the main window to the front.
void openMainWindow();
// Brings the settings window to the front.
void openSettingsWindow();

} // namespace brx::list

#pragma once

// The buttons the item panel shows for its item, and the key texts its
// buttons carry. The panel's rows and the item's row menu lay out the same
// value, so they agree on what an item offers and in which order.

#include "model/PanelTouch.h"
#include "model/LookFirstConfirm.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::list {

// The key texts shown beside a button and in its tooltip. One text for
// each key, so that a label, a tooltip and a notice never name it
// differently.
inline QString sendKeyText() { return LookFirst::kConfirmShortcut.toString(); }
inline constexpr QStringView kUndoKeyText = u"Ctrl+Z";
// What a tooltip puts between its text and its key.
inline constexpr QStringView kKeyGap = u"   ";

// The buttons in order with every "Not for me" after all the others; the
// rest keep their order.
std::vector<PanelButton> notForMeLast(std::vector<PanelButton> buttons);

// The buttons the panel shows for `card`: the card's buttons, without a
// hand-off button among the doing ones while a hand-off note for the card is
// open, and "Not for me" last among the closing ones.
PanelButtons shownPanelButtons(const AppModel& model, const Loop& card);

} // namespace brx::list

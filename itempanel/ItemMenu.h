#pragma once

// What the item panel offers for a card, as its row's menu shows it, and a
// notice's words for the ear.

#include "model/ItemMenu.h"
#include "model/PanelTouch.h"
#include "model/Loop.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Toast;

// What ItemMenu::build gives: the item panel's offers for `loop`.
ItemMenu itemMenuFor(const Loop& loop, const AppModel& model);

// A notice's words for the ear: " · " read as ", "; after a notice that can
// undo a card, while another card of the list has the focus, ". Next: " and
// that card's person and title.
QString toastSpokenText(const Toast& toast, AppModel& model);

} // namespace brx

#pragma once

// The keys of the main window's list: Down and Up (and J and K) move the
// focus, and single characters run the list's commands on the focused card.
// A card key goes to the item panel when one is shown beside the list (its
// Later opens the item's Later picker), else it presses the card's resting
// row button of that key. The menu's list keys, chosen while the item panel
// shows, take the same way to the card (shell/MainWindowState.h).

#include "list/CardAction.h"
#include "model/Loop.h"
#include "model/records/ListKey.h"

#include <QString>
#include <functional>
#include <optional>

namespace brx {
class AppModel;
}

namespace brx::shell {

// The focused card when it is in the shown list; none otherwise.
std::optional<Loop> focusedShownLoop(AppModel& model);

// Whether the item panel takes `key` for its card: answer, next, previous,
// edit, later, done, put away and shortcuts. Reply-all, Linear and start
// are the resting row's.
bool itemPanelTakesKey(const ListKey& key);

// A card key given to the item panel for its card `item`: not taken while
// the day's plan is due or when the key has no action on the card now; a
// card that is already shown and focused is only opened again; Later opens
// the item's Later picker (`askLater`, empty when no item panel shows the
// card: the card is then put off as the key says); any other action is
// carried out on the card. Answers whether the key was taken.
bool itemPanelCardKey(AppModel& model, const ListKey& key, const Loop& item,
                      const std::function<void()>& askLater);

// The resting row's button that `key` presses on `loop`: the row's button
// whose action is the key's action on the card; none when the row has no
// such button (a closed card has no buttons at all).
std::optional<RestingRowAction> restingRowAction(const AppModel& model, const ListKey& key, const Loop& loop);

// Whether the list has the keys: no card is being edited, no page is open
// over the list and the list is not being typed in.
bool listKeysActive(const AppModel& model);

// What the keys need to know of the list panel and the item panel beside it.
struct ListPanel {
    // The day column shows beside the list: a key starts the day's plan.
    bool dayBeside = false;
    bool itemPanel = false;
    // The item panel holds a send, and the card after it.
    bool holdsSend = false;
    std::optional<QString> heldNext;
    std::function<void()> askLater;
    std::function<void()> letGo;
};

// One key press on the list: Qt's key code, the text it types and the
// modifiers held. Answers whether the key stops at the list (else it goes
// on to the rest of the window).
// - Down and Up: as below for J and K, whatever is held.
// - Return closes the shortcuts sheet when it shows; else, while a deck
//   runs, it focuses the deck's current card and does its main action, or
//   ends the deck when no card is left. Escape closes what lies over the
//   list, the top one first (the shortcuts sheet, the palette, History, the
//   person's page, the opened meeting, the deck). Neither acts while a card
//   is being edited.
// - While a deck runs and no card is being edited, "s" skips the deck's
//   current card and "l" puts it off till tomorrow morning.
// - Characters, none of Ctrl, Alt and Meta held (Shift is not looked at),
//   as list keys (ListKey::fromCharacters):
//   - "?": the shortcuts sheet shows or goes, unless a card is being edited
//     or the list is typed in;
//   - j, k: with the keys active, the focus moves down or up the shown list;
//     a J that would leave the held send's next card lets the held send go.
//   - the card keys, with the keys active and a focused card in the shown
//     list: with the item panel, swallowed while it holds a send, else
//     `itemPanelCardKey` for the keys it takes; otherwise (or for the keys
//     it leaves) the resting row's button of the key, while the day's plan
//     is not due.
//   Each key that acts starts the day's plan first when the day column
//   shows beside the list and the plan is due.
bool listPanelKey(AppModel& model, const ListPanel& panel, int key, const QString& text, int modifiers);

} // namespace brx::shell

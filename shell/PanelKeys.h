#pragma once

// The keys of the list panel, in the tray's drop-down and in the main
// window: Down and Up (and J and K) move the focus, Return acts, Escape
// backs out one level, and single characters run the list's commands on
// the focused card. One function takes every key (`listPanelKey`); the
// panel's view only hands it the key.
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
class PanelViewState;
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

// What `key` does to `loop` resting in the list with no item panel to take
// it: the key's action on the card, every card key included (reply all, to
// Linear and start an agent as well as the keys of its row's buttons); none
// while a card is being edited, a page is open over the list or the list is
// typed in, or when the key has no action on the card.
std::optional<CardAction> restingRowAction(const AppModel& model, const ListKey& key, const Loop& loop);

// Whether the list has the keys: no card is being edited, no page is open
// over the list and the list is not being typed in.
bool listKeysActive(const AppModel& model);

// What the keys need to know of the list panel and the item panel beside it.
struct ListPanel {
    // Where the panel sits.
    bool inWindow = false;
    // The list is compact (the tray's drop-down in the simple or glass look).
    bool compact = false;
    // Two panes, and the glass look drawn around the panel.
    bool twoPanes = false;
    bool glassSea = false;
    // The glass window shows a page beside the list.
    bool glassPageBeside = false;
    // The day column shows beside the list: a key starts the day's plan.
    bool dayBeside = false;
    bool itemPanel = false;
    // The item panel holds a send, and the card after it.
    bool holdsSend = false;
    std::optional<QString> heldNext;
    std::function<void()> askLater;
    std::function<void()> letGo;
};

// The panel's place facts of the list panel at `place` (the item panel's
// facts are the host's to add).
ListPanel listPanelPlace(const AppModel& model, const PanelViewState& place);

// Whether the keys are the list's: in the compact list no card is being
// edited, the list is not being typed in and the shortcuts are closed;
// elsewhere `listKeysActive`.
bool panelKeysActive(const AppModel& model, const ListPanel& panel);

// List keys may act in the simple look: no draft is being edited, the list is
// not being typed in and the shortcuts sheet is closed.
bool listKeysLive(const AppModel& model);
// The focused item when it is among the glance items of the needs-you list.
std::optional<Loop> focusedGlanceItem(AppModel& model);

// What a list key does in the compact list, by the simple look: nothing
// while list keys are not live or no glance item has the focus, or when the
// key has no card action on it; for a coding agent's turn, `chose` once it
// is opened again because it is the shown and focused item, else `perform`
// of the card action; for any other item, `openInWindow` with its id.
struct GlanceKey {
    enum class Kind { perform, openInWindow, chose };
    Kind kind = Kind::chose;
    CardAction action;      // for `perform`
    QString id;             // for `openInWindow`
};
std::optional<GlanceKey> glanceKey(AppModel& model, const ListKey& key);

// Clears the focus: the card being edited, the focused and the shown card
// all go, each through its setter. Answers whether a card was focused.
bool clearFocus(AppModel& model);

// One key press on the list: Qt's key code, the text it types and the
// modifiers held (Ctrl stands for Command, Alt for Option, Meta for
// Control). Answers whether the key stops at the list (else it goes on to
// the rest of the window). "Start the plan" below means: with the day
// column beside the list, or in the tray's compact list, a due plan starts.
// - Down and Up (and j, k), whatever is held, with the keys active: start
//   the plan; a Down that would leave the held send's next card lets the
//   held send go (not in the compact list); else the focus moves within the
//   simple look's cards of the needs-you list (compact) or the shown list.
// - Return: closes the shortcuts; in a deck acts on its card (ends a deck
//   with none left), not while a card is edited; with the keys active and
//   the item panel showing the focused card (plan not due): swallowed while
//   it holds a send, left to it with Ctrl, else the card's primary press;
//   else outside the compact list the main key action (Ctrl: confirmed);
//   in the compact list the plan starts, then no card: the focus moves
//   down; a coding-agent turn is opened again when shown, else the main
//   key action; another card opens in the main window.
// - Escape, the first that holds: closes the shortcuts; ends the editing
//   (in the compact list only of one of its cards); closes the open
//   meeting when no person, palette or history page is open; ends the
//   deck; in two glass panes with no page beside or over the list, clears
//   the focus (handled only when a card was focused). Else History closes;
//   with it shut the key goes on (the palette and the person's page take
//   their own Escape in their views).
// - Characters, none of Ctrl, Alt and Meta held: in a deck (no card being
//   edited) "s" skips and "l" puts the card off till tomorrow; "?" flips
//   the shortcuts unless a card is edited or the list is typed in, when
//   they are open, the list is compact or no page is open; then the list
//   keys (ListKey::fromCharacters): j, k as Down and Up; "w" the next coding
//   agent waiting, with the keys active; "/" opens the palette unless a card
//   is edited, a page is open, the list is typed in, the palette is open or
//   the list is compact; the card keys need the keys active and a focused
//   card in the shown list, start the plan, then: compact, the simple
//   look's key action; with the item panel, swallowed while it holds a
//   send, else `itemPanelCardKey` for the keys it takes; otherwise the
//   resting row's button of the key, while the day's plan is not due.
bool listPanelKey(AppModel& model, const ListPanel& panel, int key, const QString& text, int modifiers);

} // namespace brx::shell

/*
 * Turns a key press on the list into a focus move, a card action or the closing of something open,
 * and answers whether the press was used up. Arrows, Return and Escape have functions of their
 * own; other keys go to characterKey, which tries the deck, then "?", then the list's own keys.
 * What a key means depends on shared model state (edited card, open page, typing, due plan) and on
 * the ListPanel facts, so the order of the tests matters: the first that fits decides.
 */
#include "shell/PanelKeys.h"
#include "list/ActOnFocused.h"

#include "agents/NextAgent.h"
#include "data/Focus.h"
#include "day/Deck.h"
#include "foundation/APIError.h"
#include "list/CardAction.h"
#include "list/CardStacks.h"
#include "list/ReopenIfShown.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/LookFirstConfirm.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/records/Moment.h"
#include "panel/PanelTerms.h"
#include "panel/PanelView.h"
#include "people/OpenPerson.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <qnamespace.h>
#include <vector>

namespace brx::shell {

// The focus can rest on a card the shown list does not hold; that counts as no focused card here.
// The loop is copied out of the pointer list, so callers can go on using it while an action
// changes the model.
std::optional<Loop> focusedShownLoop(AppModel& model) {
    const std::optional<QString> focused = coreState(model).focusedLoopID();
    if (!focused) return std::nullopt;
    const std::vector<const Loop*> shown = shownLoops(model);
    const auto item = std::ranges::find_if(shown, [&](const Loop* l) { return l->id == *focused; });
    if (item == shown.end()) return std::nullopt;
    return **item;
}

bool itemPanelTakesKey(const ListKey& key) {
    using K = ListKey::Kind;
    // A kind missing here makes cardKey fall through to restingRowAction, even while the item
    // panel shows.
    static constexpr K taken[] = {K::answer, K::next, K::previous, K::edit,
                                  K::later,  K::done, K::putAway,  K::shortcuts};
    return std::ranges::find(taken, key.kind) != std::end(taken);
}

bool itemPanelCardKey(AppModel& model, const ListKey& key, const Loop& item,
                      const std::function<void()>& askLater) {
    if (isPlanDue(model)) return false;
    const std::optional<CardAction> action = list::listKey(model, key, item);
    if (!action) return false;
    // Asked only once the key is known to have an action, so a key that means nothing on this card
    // does not open it again. Opening it uses up the press and the action itself is not run.
    if (windows::reopenIfShown(model, item.id)) return true;
    // Later opens the item panel's Later picker where one shows the card;
    // without one it puts the card off as the key does on its own.
    if (action->kind == CardAction::Kind::later && askLater)
        askLater();
    else
        list::performCardAction(model, *action, item.id);
    return true;
}

std::optional<CardAction> restingRowAction(const AppModel& model, const ListKey& key, const Loop& loop) {
    if (!listKeysActive(model)) return std::nullopt;
    return list::cardAction(model, key, loop);
}

bool listKeysActive(const AppModel& model) {
    return !coreState(model).editingLoopID() && !list::pageIsOpen(model) && !listState(model).typingInList();
}

ListPanel listPanelPlace(const AppModel& model, const PanelViewState& place) {
    // The item panel's fields keep their defaults: no panel, no held send, empty callbacks. Until
    // the caller fills them in, keys act as if no item panel were there.
    ListPanel panel;
    panel.inWindow = place.inWindow;
    panel.compact = list::compactList(model, place);
    panel.twoPanes = place.twoPanes;
    panel.glassSea = place.glassSea;
    panel.glassPageBeside = list::glassPageBeside(model);
    panel.dayBeside = place.dayBeside;
    return panel;
}

// The two tests differ in what stops them: the compact one stops for open shortcuts but does not
// ask about an open page, the other stops for an open page and does not ask about the shortcuts.
bool panelKeysActive(const AppModel& model, const ListPanel& panel) {
    if (!panel.compact) return listKeysActive(model);
    return listKeysLive(model);
}

bool listKeysLive(const AppModel& model) {
    return !coreState(model).editingLoopID() && !listState(model).typingInList() &&
           !listState(model).shortcutsOpen();
}

// The focused id has to be in both the list and the glance items; the copy returned is the one
// from the list.
std::optional<Loop> focusedGlanceItem(AppModel& model) {
    const std::optional<QString> focused = coreState(model).focusedLoopID();
    if (!focused) return std::nullopt;
    const std::vector<Loop> listed = listLoops(model);
    const auto item = std::ranges::find_if(listed, [&](const Loop& l) { return l.id == *focused; });
    if (item == listed.end()) return std::nullopt;
    const std::vector<Loop> glance = list::glanceItems(needsYou(model));
    if (std::ranges::none_of(glance, [&](const Loop& l) { return l.id == *focused; })) return std::nullopt;
    return *item;
}

std::optional<GlanceKey> glanceKey(AppModel& model, const ListKey& key) {
    if (!listKeysLive(model)) return std::nullopt;
    const std::optional<Loop> item = focusedGlanceItem(model);
    if (!item) return std::nullopt;
    const std::optional<CardAction> action = list::cardAction(model, key, *item);
    if (!action) return std::nullopt;
    if (item->isCodingAgentTurn()) {
        // The card has been opened by this point, so `chose` leaves the caller nothing to do. This
        // makes glanceKey more than a query: calling it can already act.
        if (windows::reopenIfShown(model, item->id)) return GlanceKey{.kind = GlanceKey::Kind::chose, .action = {}, .id = {}};
        return GlanceKey{.kind = GlanceKey::Kind::perform, .action = *action, .id = {}};
    }
    return GlanceKey{.kind = GlanceKey::Kind::openInWindow, .action = {}, .id = item->id};
}

// With no focused card nothing is touched, even if a card is being edited or shown. escapeKey
// passes the answer on, so Escape then goes on to the window.
bool clearFocus(AppModel& model) {
    if (!coreState(model).focusedLoopID()) return false;
    coreState(model).setEditingLoopID(std::nullopt);
    coreState(model).setFocusedLoopID(std::nullopt);
    listState(model).setShownLoopID(std::nullopt);
    return true;
}

namespace {

// Ctrl stands for Command, Alt for Option and Meta for Control.
bool commandHeld(int modifiers) { return (modifiers & Qt::ControlModifier) != 0; }

// The key that does the main action, as the texts show it.
QString mainKeyLabel() { return LookFirst::kConfirmShortcut.toString(); }

// The simple look's cards of the needs-you list: the compact list's focus
// moves within them.
std::vector<Loop> compactCards(AppModel& model) {
    return list::glanceItems(needsYou(model));
}

// A key of the list starts a due plan with the day column beside the list,
// and in the tray's compact list.
void startPlanOnKey(AppModel& model, const ListPanel& panel) {
    // A compact list inside the window, without the day column, starts no plan: inWindow makes the
    // second half false.
    if ((panel.dayBeside || (!panel.inWindow && panel.compact)) && isPlanDue(model)) markPlanStarted(model);
}

bool moveFocus(AppModel& model, const ListPanel& panel, int direction) {
    if (!panelKeysActive(model, panel)) return false;
    startPlanOnKey(model, panel);
    // heldNext is tested for a value first because two empty optionals compare equal: with no next
    // card and no focus, Down would otherwise count as leaving the held card.
    if (!panel.compact && panel.itemPanel && panel.holdsSend && direction > 0 && panel.heldNext &&
        panel.heldNext == coreState(model).focusedLoopID()) {
        // The press is used up here even when letGo is empty, and this function does not move the
        // focus.
        if (panel.letGo) panel.letGo();
        return true;
    }
    if (panel.compact)
        list::moveFocus(model, direction, compactCards(model));
    else
        list::moveFocus(model, direction);
    return true;
}

// The deck's card: the first of its cards becomes the focused one and
// takes the main action; with none left the deck ends.
void actOnDeckCard(AppModel& model, bool command) {
    const std::optional<QString> first = day::deckFirstId(model);
    if (!first) {
        day::endDeck(model);
        return;
    }
    // The focus is set first because the main action goes to the focused card, which need not have
    // been the deck's first.
    coreState(model).setFocusedLoopID(first);
    list::actOnFocused(model, command, std::nullopt, mainKeyLabel());
}

bool returnKey(AppModel& model, const ListPanel& panel, int modifiers) {
    const bool command = commandHeld(modifiers);
    if (listState(model).shortcutsOpen()) {
        listState(model).setShortcutsOpen(false);
        return true;
    }
    if (listState(model).deck()) {
        // Not taken while a card is edited, so Return goes on past the list instead of acting on
        // the deck.
        if (coreState(model).editingLoopID()) return false;
        actOnDeckCard(model, command);
        return true;
    }
    if (!panelKeysActive(model, panel)) return false;
    const std::optional<Loop> focused = focusedShownLoop(model);
    // While the plan is due, or with no focused card in the shown list, this whole branch is
    // passed over and Return falls to the cases below.
    if (panel.itemPanel && !isPlanDue(model) && focused) {
        // Tested before Ctrl, so Ctrl+Return is swallowed as well while a send is held.
        if (panel.holdsSend) return true;
        // Ctrl+Return is the item panel's own.
        if (command) return false;
        list::actOnClick(model, *focused);
        return true;
    }
    if (!panel.compact) {
        list::actOnFocused(model, command, std::nullopt, mainKeyLabel());
        return true;
    }
    // Only the compact list gets this far. The plan starts whether or not the list is in the
    // window, unlike in startPlanOnKey.
    if (isPlanDue(model)) markPlanStarted(model);
    if (!focused) {
        list::moveFocus(model, +1, compactCards(model));
        return true;
    }
    if (focused->isCodingAgentTurn()) {
        if (!windows::reopenIfShown(model, focused->id)) list::actOnFocused(model, command, std::nullopt, mainKeyLabel());
        return true;
    }
    list::openInWindow(model, focused->id);
    return true;
}

bool escapeKey(AppModel& model, const ListPanel& panel) {
    ListState& list = listState(model);
    if (list.shortcutsOpen()) {
        list.setShortcutsOpen(false);
        return true;
    }
    if (const std::optional<QString> editing = coreState(model).editingLoopID()) {
        // In the compact list an edited card outside its own cards is left alone: with cards a and
        // c and b being edited, `ends` is false and Escape goes on to the steps below.
        const bool ends = !panel.compact || std::ranges::any_of(compactCards(model), [&](const Loop& l) {
                              return l.id == *editing;
                          });
        if (ends) {
            coreState(model).setEditingLoopID(std::nullopt);
            return true;
        }
    }
    // With History open over a meeting this step is skipped, so one Escape can close History and
    // the next one the meeting.
    if (dayState(model).openMeetingID() && !list.personOpen() && !list.paletteOpen() && !list.historyOpen()) {
        dayState(model).setOpenMeetingID(std::nullopt);
        return true;
    }
    if (list.deck()) {
        day::endDeck(model);
        return true;
    }
    // The answer is final: with nothing focused the key goes on, and the History step below is not
    // reached.
    if (panel.twoPanes && panel.glassSea && !panel.glassPageBeside && !list::pageIsOpen(model))
        return clearFocus(model);
    // The palette and the person's page take their own Escape in their
    // views, which hold the keys while they show: here it goes on. History
    // takes Escape in its search field; with the keys elsewhere the list
    // closes it.
    if (!list.historyOpen())
        return false;
    list.setHistoryOpen(false);
    return true;
}

// "?": the shortcuts show or go, unless a card is being edited or the list
// is typed in, when they are open, the list is compact or no page is open.
bool toggleShortcuts(AppModel& model, const ListPanel& panel) {
    ListState& list = listState(model);
    if (coreState(model).editingLoopID() || list.typingInList()) return false;
    if (!list.shortcutsOpen() && !panel.compact && list::pageIsOpen(model)) return false;
    list.setShortcutsOpen(!list.shortcutsOpen());
    return true;
}

// In a deck, with no card being edited, "s" skips the deck's card and "l"
// puts it off till tomorrow.
bool deckKey(AppModel& model, const QString& text) {
    // Any other character answers false and goes on to the list's keys, so "j" in a deck is still
    // tried as a focus move.
    if (!listState(model).deck() || coreState(model).editingLoopID()) return false;
    if (text == QLatin1String("s"))
        day::skipDeckCard(model);
    else if (text == QLatin1String("l"))
        day::deckCardTomorrow(model);
    else
        return false;
    return true;
}

// "/": the palette opens over the list.
bool openPalette(AppModel& model, const ListPanel& panel) {
    ListState& list = listState(model);
    if (coreState(model).editingLoopID() || list::pageIsOpen(model) || list.typingInList() ||
        list.paletteOpen() || panel.compact)
        return false;
    // Comes after the tests, so a refused "/" closes neither History nor the person's page.
    list.setHistoryOpen(false);
    closePerson(model);
    list.setPaletteOpen(true);
    return true;
}

bool nextAgent(AppModel& model, const ListPanel& panel) {
    if (!panelKeysActive(model, panel)) return false;
    // Comes after the check, so a key the list does not take leaves a due plan as it is.
    startPlanOnKey(model, panel);
    agents::goToNextAgent(model);
    return true;
}

bool compactCardKey(AppModel& model, const ListKey& key, const Loop& item) {
    const std::optional<GlanceKey> glance = glanceKey(model, key);
    if (!glance) return false;
    switch (glance->kind) {
    // The glance key carries no id for `perform`; the id comes from `item`, which is the same
    // focused card.
    case GlanceKey::Kind::perform: list::performCardAction(model, glance->action, item.id); break;
    case GlanceKey::Kind::openInWindow: list::openInWindow(model, glance->id); break;
    case GlanceKey::Kind::chose: break;
    }
    return true;
}

bool cardKey(AppModel& model, const ListPanel& panel, const ListKey& key) {
    if (!panelKeysActive(model, panel)) return false;
    const std::optional<Loop> item = focusedShownLoop(model);
    if (!item) return false;
    // Comes before the plan tests further down, so a press that starts the plan can go on to act
    // on the card. The plan may also start when the key turns out to have no action there.
    startPlanOnKey(model, panel);
    if (panel.compact) return compactCardKey(model, key, *item);
    // Asked before itemPanelTakesKey, so a held send swallows the resting row's keys too.
    if (panel.itemPanel && panel.holdsSend) return true;
    if (panel.itemPanel && itemPanelTakesKey(key)) return itemPanelCardKey(model, key, *item, panel.askLater);
    if (isPlanDue(model)) return false;
    const std::optional<CardAction> action = restingRowAction(model, key, *item);
    if (!action) return false;
    list::performCardAction(model, *action, item->id);
    return true;
}

bool characterKey(AppModel& model, const ListPanel& panel, const QString& text, int modifiers) {
    // Shift is not among these, since typing "?" may need it.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (deckKey(model, text)) return true;
    // A refused "?" is not dropped: it goes on to ListKey::fromCharacters like other text.
    if (text == QLatin1String("?") && toggleShortcuts(model, panel)) return true;
    const std::optional<ListKey> listKey = ListKey::fromCharacters(text);
    if (!listKey) return false;
    switch (listKey->kind) {
    case ListKey::Kind::next: return moveFocus(model, panel, +1);
    case ListKey::Kind::previous: return moveFocus(model, panel, -1);
    case ListKey::Kind::nextAgent: return nextAgent(model, panel);
    case ListKey::Kind::find: return openPalette(model, panel);
    default: return cardKey(model, panel, *listKey);
    }
}

} // namespace

// Arrows and Escape drop the modifiers: Ctrl+Down moves the focus like Down, while Ctrl+J is
// refused in characterKey.
bool listPanelKey(AppModel& model, const ListPanel& panel, int key, const QString& text, int modifiers) {
    switch (key) {
    case Qt::Key_Down: return moveFocus(model, panel, +1);
    case Qt::Key_Up: return moveFocus(model, panel, -1);
    case Qt::Key_Return:
    case Qt::Key_Enter: return returnKey(model, panel, modifiers);
    case Qt::Key_Escape: return escapeKey(model, panel);
    default: return characterKey(model, panel, text, modifiers);
    }
}

} // namespace brx::shell

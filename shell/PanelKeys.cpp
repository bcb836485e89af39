#include "shell/PanelKeys.h"

#include "day/Deck.h"
#include "list/Focus.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/records/Moment.h"
#include "windows/ReopenIfShown.h"

#include <algorithm>
#include <iterator>
#include <qnamespace.h>

namespace brx::shell {

std::optional<Loop> focusedShownLoop(AppModel& model) {
    const std::optional<QString> focused = model.core().focusedLoopID();
    if (!focused) return std::nullopt;
    std::vector<Loop> shown = model.listLoops();
    const auto item = std::ranges::find_if(shown, [&](const Loop& l) { return l.id == *focused; });
    if (item == shown.end()) return std::nullopt;
    return std::move(*item);
}

bool itemPanelTakesKey(const ListKey& key) {
    using K = ListKey::Kind;
    static constexpr K taken[] = {K::answer, K::next, K::previous, K::edit,
                                  K::later,  K::done, K::putAway,  K::shortcuts};
    return std::ranges::find(taken, key.kind) != std::end(taken);
}

bool itemPanelCardKey(AppModel& model, const ListKey& key, const Loop& item,
                      const std::function<void()>& askLater) {
    if (model.isPlanDue()) return false;
    const std::optional<CardAction> action = list::listKey(model, key, item);
    if (!action) return false;
    if (windows::reopenIfShown(model, item.id)) return true;
    // Later opens the item panel's Later picker where one shows the card;
    // without one it puts the card off as the key does on its own.
    if (action->kind == CardAction::Kind::later && askLater)
        askLater();
    else
        list::performCardAction(model, *action, item.id);
    return true;
}

std::optional<RestingRowAction> restingRowAction(const AppModel& model, const ListKey& key,
                                                 const Loop& loop) {
    const std::optional<CardAction> action = list::cardAction(model, key, loop);
    if (!action) return std::nullopt;
    const std::vector<RestingRowAction> row = list::restingRowActions(model, loop);
    const auto button = std::ranges::find(row, *action, &RestingRowAction::action);
    if (button == row.end()) return std::nullopt;
    return *button;
}

bool listKeysActive(const AppModel& model) {
    return !model.core().editingLoopID() && !list::pageIsOpen(model) && !model.list().typingInList();
}

namespace {

void startPlanOnKey(AppModel& model, const ListPanel& panel) {
    if (panel.dayBeside && model.isPlanDue()) model.markPlanStarted();
}

bool moveFocus(AppModel& model, const ListPanel& panel, int direction) {
    if (!listKeysActive(model)) return false;
    startPlanOnKey(model, panel);
    if (panel.itemPanel && panel.holdsSend && direction > 0 && panel.heldNext &&
        panel.heldNext == model.core().focusedLoopID()) {
        panel.letGo();
        return true;
    }
    list::moveFocus(model, direction);
    return true;
}

bool cardKey(AppModel& model, const ListPanel& panel, const ListKey& key) {
    if (!listKeysActive(model)) return false;
    const std::optional<Loop> item = focusedShownLoop(model);
    if (!item) return false;
    startPlanOnKey(model, panel);
    if (panel.itemPanel && panel.holdsSend) return true;
    if (panel.itemPanel && itemPanelTakesKey(key)) return itemPanelCardKey(model, key, *item, panel.askLater);
    if (model.isPlanDue()) return false;
    const std::optional<RestingRowAction> button = restingRowAction(model, key, *item);
    if (!button) return false;
    list::performCardAction(model, button->action, item->id);
    return true;
}

// "?": the shortcuts sheet shows or goes, unless a card is being edited or
// the list is typed in.
bool toggleShortcuts(AppModel& model) {
    if (model.core().editingLoopID() || model.list().typingInList())
        return false;
    model.list().setShortcutsOpen(!model.list().shortcutsOpen());
    return true;
}

// Whether the deck's keys act: a deck runs and no card is being edited.
bool deckKeysActive(const AppModel& model) {
    return model.list().deck() && !model.core().editingLoopID();
}

// Return closes the shortcuts sheet; in a deck it does the current card, or
// ends a deck with no card left; anything else it leaves to the window.
bool returnKey(AppModel& model) {
    if (model.core().editingLoopID())
        return false;
    if (model.list().shortcutsOpen()) {
        model.list().setShortcutsOpen(false);
        return true;
    }
    if (!deckKeysActive(model))
        return false;
    const std::vector<Loop> cards = day::deckCards(model);
    if (cards.empty()) {
        day::endDeck(model);
        return true;
    }
    model.core().setFocusedLoopID(cards.front().id);
    model.actOnFocused(false, std::nullopt, QStringLiteral("Return"));
    return true;
}

// In a deck, "s" skips the current card and "l" puts it off till tomorrow.
bool deckKey(AppModel& model, const QString& text) {
    if (!deckKeysActive(model))
        return false;
    if (text == QLatin1String("s"))
        day::skipDeckCard(model);
    else if (text == QLatin1String("l"))
        day::deckCardTomorrow(model);
    else
        return false;
    return true;
}

// Escape closes what lies over the list, the top one first: the shortcuts
// sheet, the palette, History, the person's page, the opened meeting, the
// deck. A card being edited keeps Escape for its editor.
bool escapeKey(AppModel& model) {
    ListState& list = model.list();
    if (model.core().editingLoopID())
        return false;
    if (list.shortcutsOpen())
        list.setShortcutsOpen(false);
    else if (list.paletteOpen())
        list.setPaletteOpen(false);
    else if (list.historyOpen())
        list.setHistoryOpen(false);
    else if (list.personOpen())
        list.setPersonOpen(std::nullopt);
    else if (model.day().openMeetingID())
        model.day().setOpenMeetingID(std::nullopt);
    else if (list.deck())
        list.setDeck(std::nullopt);
    else
        return false;
    return true;
}

} // namespace

bool listPanelKey(AppModel& model, const ListPanel& panel, int key, const QString& text, int modifiers) {
    if (key == Qt::Key_Down) return moveFocus(model, panel, +1);
    if (key == Qt::Key_Up) return moveFocus(model, panel, -1);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return returnKey(model);
    if (key == Qt::Key_Escape) return escapeKey(model);
    // Ctrl, Alt and Meta stand for Command, Option and Control: with any of
    // them held the key belongs to the window's shortcuts.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (deckKey(model, text)) return true;
    // Still missing: the simple look's key actions of the compact list.
    const std::optional<ListKey> listKey = ListKey::fromCharacters(text);
    if (!listKey) return false;
    switch (listKey->kind) {
    case ListKey::Kind::next:
        return moveFocus(model, panel, +1);
    case ListKey::Kind::previous:
        return moveFocus(model, panel, -1);
    case ListKey::Kind::shortcuts:
        return toggleShortcuts(model);
    // Still missing: "/" (the palette) and "w" (the next coding agent
    // waiting); until they come they go on to the window.
    case ListKey::Kind::find:
    case ListKey::Kind::nextAgent:
        return false;
    default:
        return cardKey(model, panel, *listKey);
    }
}

} // namespace brx::shell

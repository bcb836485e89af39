/*
 * Turns key presses in the simple window into focus moves and actions on the focused item.
 * simpleWindowKey settles arrows, Return, Esc and the Ctrl chords itself; a plain typed character
 * becomes a ListKey for performListKey, which sends next and previous back to moveFocus. Moves,
 * Return and letters must pass listTakesKeys, while Esc and the chords have their own conditions.
 * The held send, the shortcuts flag and the Later count live in the caller's SimpleKeyWindow, the
 * rest in the model. A true answer means the key is used up, even where nothing visible happened.
 */
#include "windows/SimpleKeys.h"

#include "card/SendCountdown.h"
#include "list/ListNotices.h"

#include "data/Focus.h"
#include "foundation/APIError.h"
#include "list/CardAction.h"
#include "list/ReopenIfShown.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/records/ListKey.h"
#include "model/records/Moment.h"
#include "model/records/TeamInbox.h"
#include "panel/PanelFooter.h"
#include "panel/SimpleRows.h"
#include "people/OpenPerson.h"

#include <Qt>
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

// Takes the vector by value so the match can be moved out instead of copied; callers hand over a
// temporary or a moved list. The first match wins.
std::optional<Loop> findIn(std::vector<Loop> items, const QString& id) {
    for (Loop& l : items)
        if (l.id == id)
            return std::move(l);
    return std::nullopt;
}

bool anyOf(int modifiers, int mask) { return (modifiers & mask) != 0; }

} // namespace

std::optional<Loop> simpleFocusedLoop(AppModel& model) {
    // Checked before the list is read, so nothing is built when no item is focused.
    if (!coreState(model).focusedLoopID()) return std::nullopt;
    return simpleFocusedLoop(model, list::simpleListItems(model));
}

std::optional<Loop> simpleFocusedLoop(AppModel& model, const std::vector<Loop>& listItems) {
    const std::optional<QString> id = coreState(model).focusedLoopID();
    if (!id)
        return std::nullopt;
    for (const Loop& l : listItems)
        if (l.id == *id)
            return l;
    // The watched rows and team cards are read only once the items already in hand have missed.
    if (std::optional<Loop> l = findIn(list::simpleWatchedRows(model), *id))
        return l;
    std::vector<Loop> team = triage::teamInboxCards(model);
    // A focused team card that is no longer open counts as not found, so the keys have nothing to
    // act on.
    std::erase_if(team, [](const Loop& l) { return l.status != LoopStatus::open; });
    return findIn(std::move(team), *id);
}

void simpleFirstToFocus(AppModel& model) {
    // Asks for the item, not just the id: a focused id that none of the lists holds any more also
    // lets the first item take over.
    if (simpleFocusedLoop(model) || list::pageIsOpen(model))
        return;
    const std::vector<Loop> items = list::simpleListItems(model);
    if (items.empty())
        return;
    // Both ids are set together, as a row counts as chosen while the focused and shown ids differ.
    coreState(model).setFocusedLoopID(items.front().id);
    listState(model).setShownLoopID(items.front().id);
}

bool listTakesKeys(AppModel& model, const SimpleKeyWindow& window) {
    return !listState(model).simpleSettingsOpen() && !coreState(model).editingLoopID() &&
           !list::pageIsOpen(model) && !listState(model).typingInList() && !window.textFocused;
}

bool moveFocus(AppModel& model, SimpleKeyWindow& window, int step) {
    if (!listTakesKeys(model, window))
        return false;
    const std::optional<QString> focused = coreState(model).focusedLoopID();
    // Here the focus already stands on the item after the sent one, so stepping again would skip
    // it. Up, or a focus elsewhere, takes the ordinary step below.
    if (shell::heldLoop(model, window.heldSend) && step > 0 && window.heldSend && focused &&
        window.heldSend->next && *window.heldSend->next == *focused) {
        // The first Down after a send lets the pane show the focused item.
        window.heldSend.reset();
        return true;
    }
    const std::optional<QString> to =
        list::steppedRowID(window.rowIds ? window.rowIds() : list::simpleRowIDs(model), focused, step);
    if (!to)
        return false;
    list::focusLoop(model, *to);
    return true;
}

// Only the two moves ask listTakesKeys, inside moveFocus; for other kinds the caller must have
// asked, as simpleWindowKey does.
bool performListKey(AppModel& model, SimpleKeyWindow& window, const ListKey& key) {
    switch (key.kind) {
    case ListKey::Kind::next:
        return moveFocus(model, window, +1);
    case ListKey::Kind::previous:
        return moveFocus(model, window, -1);
    case ListKey::Kind::shortcuts:
        window.showsShortcuts = true;
        return true;
    default:
        break;
    }
    const std::optional<Loop> item = simpleFocusedLoop(model);
    if (!item)
        return false;
    const std::optional<CardAction> action = list::listKey(model, key, *item);
    if (!action)
        return false;
    if (reopenIfShown(model, item->id))
        return true;
    // Reached only once the key has an action and the reopen has declined, so a key that does
    // nothing leaves the plan unstarted.
    if (isPlanDue(model)) markPlanStarted(model);
    // Later is not performed here. A counter lets two presses in a row (0, 1, 2) both be noticed,
    // where a flag would stay true.
    if (action->kind == CardAction::Kind::later)
        ++window.laterAsked;
    else
        list::performCardAction(model, *action, item->id);
    return true;
}

bool simpleWindowKey(AppModel& model, SimpleKeyWindow& window, int key, int modifiers, const QString& text,
                     bool repeat) {
    const int command = Qt::ControlModifier;
    const int option = Qt::AltModifier;
    const int control = Qt::MetaModifier;
    switch (key) {
    case Qt::Key_Down:
        return moveFocus(model, window, +1);
    case Qt::Key_Up:
        return moveFocus(model, window, -1);
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Auto-repeat is refused so that holding Return acts once. The test names the modifiers it
        // rejects, so the keypad flag Qt adds to the keypad's Enter does not block it.
        if (repeat || anyOf(modifiers, command | option | control | Qt::ShiftModifier) ||
            !listTakesKeys(model, window))
            return false;
        const std::optional<Loop> item = simpleFocusedLoop(model);
        if (!item)
            return false;
        // While a send is held the pane still shows the sent item, so Return is used up without
        // acting on the focused one.
        if (!shell::heldLoop(model, window.heldSend))
            list::actOnClick(model, *item);
        return true;
    }
    case Qt::Key_Escape:
        if (!coreState(model).editingLoopID() || window.textFocused) return false;
        coreState(model).setEditingLoopID(std::nullopt);
        return true;
    case Qt::Key_Z: {
        // Ctrl+Z is the sending line's Undo while a send can still be
        // stopped; elsewhere it stays the field's or the menu's.
        if (modifiers != command || repeat || window.textFocused)
            return false;
        const std::optional<list::SimpleToastLine> line = list::simpleToastLine(model);
        if (!line || line->kind != list::SimpleToastLine::Kind::sending)
            return false;
        // The id comes from the sending line, not from the focus, which may be on another item by
        // now.
        list::undoCardSend(model, line->id);
        return true;
    }
    case Qt::Key_Y:
    case Qt::Key_K:
        // Ctrl+Y and Ctrl+K are the window's hidden buttons, even inside a
        // field (Ctrl+K there stays the field's).
        if (modifiers == command && !repeat) {
            if (key == Qt::Key_K && window.textFocused)
                return false;
            if (key == Qt::Key_Y)
                list::toggleHistory(model);
            else
                shell::togglePalette(model);
            return true;
        }
        // Without Ctrl, a "k" goes on to the single-character path below.
        break;
    default:
        break;
    }
    // Shift is let through because "?" needs it on many layouts; a capital letter still fails, as
    // kKeys holds lower case. The length test also matters to contains(), which would accept a
    // longer run such as "jk".
    if (repeat || anyOf(modifiers, command | option | control) || text.size() != 1)
        return false;
    static const QString kKeys = QStringLiteral("jkesdxalcw?/123456789");
    if (!kKeys.contains(text) || !listTakesKeys(model, window))
        return false;
    const std::optional<ListKey> listKey = ListKey::fromCharacters(text);
    if (!listKey)
        return false;
    // During a held send, action keys are swallowed for the same reason as Return; moving and the
    // shortcuts still work.
    if (shell::heldLoop(model, window.heldSend) && listKey->kind != ListKey::Kind::next &&
        listKey->kind != ListKey::Kind::previous && listKey->kind != ListKey::Kind::shortcuts)
        return true;
    return performListKey(model, window, *listKey);
}

void followFocusForHeldSend(AppModel& model, SimpleKeyWindow& window, const std::optional<QString>& from,
                            const std::optional<QString>& to) {
    window.heldSend = shell::heldSendAfterFocusMove(model, window.heldSend, from, to);
}


} // namespace brx::windows

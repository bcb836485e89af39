/*
 * Works out how the menu commands look and carries them out. A static table gives each command its
 * menu, title and shortcut, and a command's number is its row. For display, menuInput reads the
 * model into a plain MenuInput, from which validateMenuCommand derives title, enabled state, check
 * mark and, for a command that is off, the reason. runMenuCommand works on the live model instead:
 * send and the card keys only leave a request in the list's menu state, while the others go to the
 * panel, a page operation or the updater. Undo stands apart: editUndo names what can be taken
 * back, and undoEdit asks it again before acting.
 */
#include "shell/MenuCommands.h"

#include "chat/ChatHub.h"
#include "data/ContextSearch.h"
#include "data/Focus.h"
#include "day/UndoLast.h"
#include "foundation/APIError.h"
#include "list/CardAction.h"
#include "list/CardActionHelpers.h"
#include "list/CardOffers.h"
#include "list/PanelDispatch.h"
#include "list/ReplyRow.h"
#include "list/SimpleActions.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "model/records/MenuState.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "panel/PanelFooter.h"
#include "people/OpenPerson.h"
#include "sending/SendLoop.h"
#include "state/Preferences.h"
#include "ui/AppUpdater.h"
#include "windows/Overlays.h"
#include "windows/pages/ProductHomes.h"

#include <QThread>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

using S = KeyboardShortcut;

// The title is a literal read as UTF-8, so the row owns no text; menuCommandTitle makes a fresh
// QString of it on each call.
struct CommandRow {
    MenuCommand command;
    MenuOf menu;
    const char* title;
    std::optional<KeyboardShortcut> shortcut;
};

const std::vector<CommandRow>& commandRows() {
    // The row at index n must be the command numbered n, because rowOf indexes by the number and
    // menuCommandOf takes the row count as its limit. That is why history (20) and askAboutToday
    // (21) stand last here, although the Go menu shows them further up: the order on screen comes
    // from menuEntries. A new command takes the next number and a row at the end.
    static const std::vector<CommandRow> rows{
        {MenuCommand::send, MenuOf::item, "Send or approve", S::of(S::Key::returnKey, S::command)},
        {MenuCommand::edit, MenuOf::item, "Edit draft", S::of(u'e')},
        {MenuCommand::done, MenuOf::item, "Done", S::of(u'd')},
        {MenuCommand::later, MenuOf::item, "Later\u2026", S::of(u's')},
        {MenuCommand::putAway, MenuOf::item, "Not for me", S::of(u'x')},
        {MenuCommand::openOriginal, MenuOf::item, "Open where it came from", std::nullopt},
        {MenuCommand::everything, MenuOf::item, "Everything with them", std::nullopt},
        {MenuCommand::today, MenuOf::go, "Today", S::of(u'1', S::command)},
        {MenuCommand::people, MenuOf::go, "People", S::of(u'2', S::command)},
        {MenuCommand::book, MenuOf::go, "Zozazo", S::of(u'3', S::command)},
        {MenuCommand::ask, MenuOf::go, "Ask Brenvix", S::of(u'k', S::command)},
        {MenuCommand::find, MenuOf::go, "Find", S::of(u'f', S::command)},
        {MenuCommand::doneForToday, MenuOf::go, "Done for Today\u2026", std::nullopt},
        {MenuCommand::checkForUpdates, MenuOf::application, "Check for Updates\u2026", std::nullopt},
        {MenuCommand::oneList, MenuOf::go, "One-List Window", std::nullopt},
        {MenuCommand::inbox, MenuOf::go, "Email", S::of(u'4', S::command)},
        {MenuCommand::meetings, MenuOf::go, "Meeting notes", S::of(u'5', S::command)},
        {MenuCommand::voice, MenuOf::go, "Voice typing", S::of(u'6', S::command)},
        {MenuCommand::agents, MenuOf::go, "Agents", S::of(u'7', S::command)},
        {MenuCommand::here, MenuOf::go, "Heads-up", S::of(u'8', S::command)},
        // Outside the glass look, where the days before are not Zozazo's.
        {MenuCommand::history, MenuOf::go, "History", S::of(u'y', S::command)},
        {MenuCommand::askAboutToday, MenuOf::go, "Ask about today", S::of(u'k', S::command | S::shift)},
    };
    return rows;
}

// The index is not checked, so a number from outside has to pass menuCommandOf before it is used
// as a command.
const CommandRow& rowOf(MenuCommand command) { return commandRows()[std::size_t(command)]; }

// runMenuCommand dereferences the result without a test, so every command that shares the page
// case there needs a page here.
std::optional<ProductHome> homeOf(MenuCommand command) {
    switch (command) {
    case MenuCommand::inbox:
        return ProductHome::inbox;
    case MenuCommand::meetings:
        return ProductHome::meetings;
    case MenuCommand::voice:
        return ProductHome::voice;
    case MenuCommand::agents:
        return ProductHome::agents;
    case MenuCommand::here:
        return ProductHome::here;
    default:
        return std::nullopt;
    }
}

// The shared test of the four card keys; a command without a list key fails at once. All the
// conditions must hold together: with planDue set, Done is off even if keysWithAction contains its
// key. listKeyReason names the first condition that is not met, so a condition added here needs
// its text there.
bool listKeyTestPasses(MenuCommand command, const MenuInput& in) {
    const std::optional<ListKey> key = menuCommandListKey(command);
    return key && in.itemInFocus && in.listHasKeys && !in.planDue && in.keysWithAction.contains(key->kind);
}

// The label of "Everything with …": a company's whole name; else the first
// name of the item's best display name; else the person's first name with
// the address to fall back on.
QString personLabel(const AppModel& model, const Person& person, const Loop& loop) {
    if (person.domain)
        return person.name;
    if (const std::optional<QString> shown = Person::displayName(loop, *namesByAddressTable(model)))
        return firstName(*shown, QString());
    return person.firstName();
}

// Why the chat about today cannot open: empty while context search is
// allowed; the setting to turn on while it is off, else what it waits for.
QString todayChatOff(const AppModel& model) {
    if (data::contextSearchAllowed(model))
        return {};
    // When managed answers false, advice to change the setting is skipped and the search's own
    // status is given instead.
    if (!coreState(model).prefs().contextSearch &&
        listState(model).managed(QStringLiteral("ContextSearch")) != false)
        return QStringLiteral("Turn on \u201CLet agents search your context\u201D in Settings \u2192 Agents first");
    // Validation reads an empty text as permission, so this status has to say something whenever
    // the search is not allowed.
    return data::contextSearchStatus(model);
}

// ---- What the item panel offers, as the commands ask it.

// A key gives an action when the item panel has a card action for it
// (list/CardAction.h).
bool listKeyGivesAction(AppModel& model, ListKey::Kind key, const Loop& loop) {
    return list::listKey(model, ListKey::of(key), loop).has_value();
}

// The title of the item panel's primary button for the item, as the send
// command names it: none without one, and none for the actions that take a
// click in the panel (an invitation's answer, a recap, an agent's message).
std::optional<QString> panelPrimaryTitle(AppModel& model, const Loop& loop) {
    const std::optional<SimpleAction> primary = list::panelButtons(model, loop).primary;
    if (!primary)
        return std::nullopt;
    using A = SimpleAction::Case;
    // None from here leaves the send title empty, and validation turns the send command off for
    // want of a title.
    switch (primary->which()) {
    case A::accept:
    case A::maybe:
    case A::decline:
    case A::sendRecap:
    case A::closeLoop:
    case A::sendAgentDraft:
        return std::nullopt;
    default:
        return list::sendTitle(*primary, loop, model);
    }
}

// The first of the item panel's closing buttons whose key letter is the
// key's: "Later…" for Later, an action's title for the item for an action.
std::optional<QString> panelClosingTitle(AppModel& model, const ListKey& key, const Loop& loop) {
    // The comparison below is exact, so the key's letter is raised to upper case to meet the
    // button's letter: e for Edit draft is looked for as E.
    const QString letter = key.letter().toUpper();
    for (const PanelButton& button : list::panelButtons(model, loop).closing) {
        if (list::keyLetter(button, loop) != letter)
            continue;
        if (button.which() == PanelButton::Case::later)
            return QStringLiteral("Later…");
        if (button.action())
            return list::sendTitle(*button.action(), loop, model);
        // The first button with the letter decides. If it is neither Later nor an action there is
        // no title, and the buttons after it are not tried.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

namespace {

// Opening the item where it came from and everything with its person are
// the panel's own touches.
void openOriginal(AppModel& model, const Loop& loop) {
    list::handlePanelTouch(model, PanelTouch(PanelTouch::Case::openOriginal), loop.id);
}

void everythingWith(AppModel& model, const Loop& loop) {
    list::handlePanelTouch(model, PanelTouch(PanelTouch::Case::everythingWith), loop.id);
}

} // namespace

// With 22 rows the tags 0 to 21 are commands, so 21 gives askAboutToday while 22 and -1 give none.
// The range test must come before the cast, since the lookups that follow do not check the number.
std::optional<MenuCommand> menuCommandOf(int tag) {
    if (tag < 0 || tag >= int(commandRows().size()))
        return std::nullopt;
    return MenuCommand(tag);
}

const std::vector<MenuCommand>& allMenuCommands() {
    // Built from the rows on the first call and kept, so the list follows the table's order, which
    // is the order of the tags, and the reference handed out stays valid.
    static const std::vector<MenuCommand> all = [] {
        std::vector<MenuCommand> commands;
        for (const CommandRow& row : commandRows())
            commands.push_back(row.command);
        return commands;
    }();
    return all;
}

MenuOf menuOf(MenuCommand command) { return rowOf(command).menu; }

QString menuTitle(MenuOf menu) {
    switch (menu) {
    case MenuOf::item:
        return QStringLiteral("Item");
    case MenuOf::go:
        return QStringLiteral("Go");
    case MenuOf::application:
        return QStringLiteral("Brenvix");
    }
    return {};
}

QString menuCommandTitle(MenuCommand command) { return QString::fromUtf8(rowOf(command).title); }

std::optional<KeyboardShortcut> menuCommandShortcut(MenuCommand command) { return rowOf(command).shortcut; }

// The one place that ties a command to its card key. menuInput and runMenuCommand dereference the
// result for these four commands without a test, so none of the four may lose its case.
std::optional<ListKey> menuCommandListKey(MenuCommand command) {
    switch (command) {
    case MenuCommand::edit:
        return ListKey::of(ListKey::Kind::edit);
    case MenuCommand::done:
        return ListKey::of(ListKey::Kind::done);
    case MenuCommand::later:
        return ListKey::of(ListKey::Kind::later);
    case MenuCommand::putAway:
        return ListKey::of(ListKey::Kind::putAway);
    default:
        return std::nullopt;
    }
}

// The order and the separators are set here by hand, apart from the table. A command added to the
// table appears among the entries only once it is listed here too, under the same menu that its
// row names.
std::vector<std::optional<MenuCommand>> menuEntries(MenuOf menu) {
    using C = MenuCommand;
    const std::nullopt_t line = std::nullopt;
    switch (menu) {
    case MenuOf::item:
        return {C::send, C::edit, line, C::done, C::later, C::putAway, line, C::openOriginal, C::everything};
    case MenuOf::go:
        return {C::today,         C::people, C::book,   C::history,      line, C::inbox,
                C::meetings,      C::voice,  C::agents, C::here,         line, C::ask,
                C::askAboutToday, C::find,   line,      C::doneForToday, line, C::oneList};
    case MenuOf::application:
        return {C::checkForUpdates};
    }
    return {};
}

namespace {

// The title, enabled state and check mark of a command (below).
MenuItemState validatedMenuCommand(MenuCommand command, const MenuInput& in);

// The list window is key: the glass look is on and the main window active.
bool listWindowKey(const MenuInput& in) { return in.glassLook && in.windowKey; }

// Why a command of the item in focus is off while no item is in focus.
QString noItemReason(const MenuInput& in) {
    // The tests run in the order of menuItemInFocus, so the first condition that fails is the one
    // named. With the glass look on and the window active but no item panel, the advice is to
    // widen the window; the last text is left for the case where only a focused item of the shown
    // list is lacking.
    if (!in.glassLook)
        return QStringLiteral("Works on the item open beside the list, in the glass look");
    if (!in.windowKey)
        return QStringLiteral("Works in the main window");
    if (!in.itemPanel)
        return QStringLiteral("Make the window wider to open an item beside the list");
    return QStringLiteral("Pick an item in the list first");
}

// Why a page of the list's window is off.
QString listWindowReason(const MenuInput& in) {
    // Meant for when listWindowKey is false: with the glass look on, the inactive window is then
    // the only cause left.
    return in.glassLook ? QStringLiteral("Works in the main window") : QStringLiteral("Only in the glass look");
}

// Why a card key of the item in focus is off.
QString listKeyReason(const MenuInput& in) {
    if (!in.itemInFocus)
        return noItemReason(in);
    if (in.planDue)
        return QStringLiteral("Start your day first");
    if (!in.listHasKeys)
        return QStringLiteral("Click the list first: its keys are elsewhere");
    // By elimination the key gives no action for this item, or, for Not for me, the panel has no
    // closing title for it.
    return QStringLiteral("Not offered for this item");
}

// Why `command` is off, for the state worked out so far.
QString offReason(MenuCommand command, const MenuInput& in) {
    // The reasons below hold only for a command that validation has turned off, because they infer
    // the cause from what remains. Done for Today, for example, can be off in an active list
    // window only because it is already shown. When an enabling rule in validatedMenuCommand
    // changes, its reason here has to change with it.
    const bool listWindow = listWindowKey(in);
    switch (command) {
    case MenuCommand::send:
        return in.itemInFocus ? QStringLiteral("Nothing to send or approve on this item now") : noItemReason(in);
    case MenuCommand::edit:
    case MenuCommand::done:
    case MenuCommand::later:
    case MenuCommand::putAway:
        return listKeyReason(in);
    case MenuCommand::openOriginal:
        return in.itemInFocus ? QStringLiteral("This item has no place of its own to open") : noItemReason(in);
    case MenuCommand::everything:
        return in.itemInFocus ? QStringLiteral("This item is with nobody in particular") : noItemReason(in);
    case MenuCommand::today:
    case MenuCommand::people:
    case MenuCommand::book:
    case MenuCommand::ask:
    case MenuCommand::find:
        return listWindowReason(in);
    case MenuCommand::doneForToday:
        return listWindow ? QStringLiteral("It is open already") : listWindowReason(in);
    case MenuCommand::askAboutToday:
        // In an active list window this command is off only when todayChatOff has a text, so the
        // reason is never empty here.
        return listWindow ? in.todayChatOff : listWindowReason(in);
    case MenuCommand::checkForUpdates:
        return QStringLiteral("Updates come through the system's package manager");
    case MenuCommand::oneList:
        return QStringLiteral("Only in the glass look");
    case MenuCommand::history:
        return in.glassLook ? QStringLiteral("In the glass look, the days before are in Zozazo")
                            : QStringLiteral("Works in the main window");
    case MenuCommand::inbox:
    case MenuCommand::meetings:
    case MenuCommand::voice:
    case MenuCommand::agents:
    case MenuCommand::here:
        return listWindow ? QStringLiteral("Make the window wider to show the sidebar") : listWindowReason(in);
    }
    return {};
}

} // namespace

MenuItemState validateMenuCommand(MenuCommand command, const MenuInput& in) {
    // The state must be final before a reason is looked for; an enabled command keeps its reason
    // empty.
    MenuItemState state = validatedMenuCommand(command, in);
    if (!state.enabled)
        state.reason = offReason(command, in);
    return state;
}

namespace {

MenuItemState validatedMenuCommand(MenuCommand command, const MenuInput& in) {
    MenuItemState state;
    // Each case starts from the table's title, disabled and unchecked, and changes only what
    // differs. Title and enabled state are set apart: Done can carry the item's own wording while
    // it is off because the list does not have the keys.
    state.title = menuCommandTitle(command);
    const bool listWindow = listWindowKey(in);
    switch (command) {
    case MenuCommand::send:
        // Unlike the card keys, sending does not ask that the list has the keys or that the day's
        // plan is started; an item in focus with a send title is enough.
        if (in.itemInFocus && in.sendTitle) {
            state.title = *in.sendTitle;
            state.enabled = true;
        }
        break;
    case MenuCommand::edit:
    case MenuCommand::later:
        state.enabled = listKeyTestPasses(command, in);
        break;
    case MenuCommand::done:
        if (in.itemInFocus && in.doneTitle)
            state.title = *in.doneTitle;
        state.enabled = listKeyTestPasses(command, in);
        break;
    case MenuCommand::putAway:
        if (in.itemInFocus && in.putAwayTitle)
            state.title = *in.putAwayTitle;
        // Done falls back on its table title when the panel has no such button, but this command
        // needs the button's title as well as the key's action.
        state.enabled = in.itemInFocus && in.putAwayTitle && listKeyTestPasses(command, in);
        break;
    case MenuCommand::openOriginal:
        if (in.itemInFocus && in.openPlace) {
            state.title = QStringLiteral("Open in ") + *in.openPlace;
            state.enabled = true;
        }
        break;
    case MenuCommand::everything:
        if (in.itemInFocus && in.personLabel) {
            state.title = QStringLiteral("Everything with ") + *in.personLabel;
            state.enabled = true;
        }
        break;
    case MenuCommand::today:
    case MenuCommand::people:
    case MenuCommand::book:
    case MenuCommand::find:
        state.enabled = listWindow;
        break;
    case MenuCommand::ask:
        // Running the command toggles the palette, so the title names closing while it is open.
        if (in.paletteOpen)
            state.title = QStringLiteral("Close Ask");
        state.enabled = listWindow;
        break;
    case MenuCommand::doneForToday:
        state.enabled = listWindow && !in.doneForTodayShown;
        break;
    case MenuCommand::askAboutToday:
        state.enabled = listWindow && in.todayChatOff.isEmpty();
        break;
    case MenuCommand::history:
        if (in.historyOpen)
            state.title = QStringLiteral("Close History");
        // The reverse of the list window's rule: History is on only outside the glass look, and
        // the main window must be active in both.
        state.enabled = !in.glassLook && in.windowKey;
        break;
    case MenuCommand::checkForUpdates:
        state.enabled = in.canCheckForUpdates;
        break;
    case MenuCommand::oneList:
        // The setting may be on while the glass look is off; the check mark then stays away and
        // the command is off.
        state.checked = in.glassLook && in.oneList;
        state.enabled = in.glassLook;
        break;
    case MenuCommand::inbox:
    case MenuCommand::meetings:
    case MenuCommand::voice:
    case MenuCommand::agents:
    case MenuCommand::here:
        state.enabled = listWindow && in.sidebarShown;
        break;
    }
    return state;
}

} // namespace

std::optional<Loop> shell::menuItemInFocus(AppModel& model) {
    const MenuState& menu = listState(model).menu();
    if (!list::usesGlassSea(model) || !menu.windowKey || !menu.itemPanel)
        return std::nullopt;
    // A focused id alone is not enough: when the shown list has no item with that id, the result
    // is none, just as without a focus.
    const std::optional<QString> focused = coreState(model).focusedLoopID();
    if (!focused)
        return std::nullopt;
    // The match is moved out, not copied, which leaves it hollow in the list walked here. This
    // relies on listLoops handing over a list of its own and not a reference into the model.
    for (Loop& loop : listLoops(model))
        if (loop.id == *focused)
            return std::move(loop);
    return std::nullopt;
}

MenuInput shell::menuInput(AppModel& model) {
    const MenuState& menu = listState(model).menu();
    MenuInput in;
    in.glassLook = list::usesGlassSea(model);
    in.windowKey = menu.windowKey;
    in.itemPanel = menu.itemPanel;
    in.listHasKeys = menu.listHasKeys;
    in.sidebarShown = menu.sidebarShown;
    in.planDue = isPlanDue(model);
    in.paletteOpen = listState(model).paletteOpen();
    in.doneForTodayShown = dayState(model).doneForTodayShown();
    in.canCheckForUpdates = AppUpdater::shared().canCheckForUpdates();
    in.oneList = coreState(model).prefs().oneList;
    in.historyOpen = listState(model).historyOpen();
    in.todayChatOff = todayChatOff(model);
    // Without an item in focus these fields keep their defaults: no titles, no keys, no place and
    // no person. Validation tests itemInFocus before it uses them.
    if (const std::optional<Loop> item = menuItemInFocus(model)) {
        in.itemInFocus = true;
        in.sendTitle = sendTitle(model, *item);
        in.doneTitle = closingTitle(model, ListKey::of(ListKey::Kind::done), *item);
        in.putAwayTitle = closingTitle(model, ListKey::of(ListKey::Kind::putAway), *item);
        for (const MenuCommand c : {MenuCommand::edit, MenuCommand::done, MenuCommand::later, MenuCommand::putAway})
            if (listKeyGivesAction(model, menuCommandListKey(c)->kind, *item))
                in.keysWithAction.insert(menuCommandListKey(c)->kind);
        in.openPlace = list::openInPlace(*item);
        // An item without a person leaves the label empty, which turns "Everything with" off.
        if (const std::optional<Person> person = item->person())
            in.personLabel = personLabel(model, *person, *item);
    }
    return in;
}

std::optional<QString> shell::sendTitle(AppModel& model, const Loop& loop) {
    // A hand-off note with text comes before everything else, even while a draft is being written,
    // and names its person: a first name of Ana gives "Send to Ana". A note of blanks only is
    // trimmed to nothing and counts as no note.
    const auto& notes = dayState(model).handOffNotes();
    if (const auto note = notes.find(loop.id); note != notes.end() && !note->second.text.trimmed().isEmpty())
        return QStringLiteral("Send to ") + note->second.person.firstName();
    // While the item's text is being drafted or rewritten there is no title, so the send command
    // is off until that ends.
    if (listState(model).rewritingLoopID() == loop.id || listState(model).draftingLoopIDs().contains(loop.id))
        return std::nullopt;
    return panelPrimaryTitle(model, loop);
}

std::optional<QString> shell::closingTitle(AppModel& model, const ListKey& key, const Loop& loop) {
    return panelClosingTitle(model, key, loop);
}

void shell::runMenuCommand(AppModel& model, MenuCommand command) {
    ListState& list = listState(model);
    switch (command) {
    case MenuCommand::send:
        // A counter and not a flag, so a second request changes the menu state again even if
        // nothing has reset it since the first.
        list.mutateMenu([](MenuState& m) { ++m.sendAsked; });
        return;
    case MenuCommand::edit:
    case MenuCommand::done:
    case MenuCommand::later:
    case MenuCommand::putAway: {
        // The four commands of this case all have a list key, so the dereference holds. The key is
        // not acted on here; it is left as a request in the menu state.
        const ListKey key = *menuCommandListKey(command);
        list.mutateMenu([&](MenuState& m) { m.pressAsked = MenuPress::of(key); });
        return;
    }
    case MenuCommand::openOriginal:
        // The item is looked up again at the moment of running, because focus, window or list may
        // have changed since the menu was validated. If no item is in focus any more, nothing
        // happens.
        if (const std::optional<Loop> item = menuItemInFocus(model))
            openOriginal(model, *item);
        return;
    case MenuCommand::everything:
        if (const std::optional<Loop> item = menuItemInFocus(model))
            everythingWith(model, *item);
        return;
    case MenuCommand::today:
        returnToHome(model);
        return;
    case MenuCommand::people:
        openPeople(model);
        return;
    case MenuCommand::book:
        openRewind(model);
        return;
    case MenuCommand::ask:
        togglePalette(model);
        return;
    case MenuCommand::find:
        findFromMenu(model);
        return;
    case MenuCommand::doneForToday:
        returnToHome(model);
        dayState(model).setDoneForTodayShown(true);
        return;
    case MenuCommand::checkForUpdates:
        // Asked again here, as the answer may differ from the one the menu was validated with.
        if (AppUpdater::shared().canCheckForUpdates())
            AppUpdater::shared().checkForUpdates();
        return;
    case MenuCommand::oneList:
        toggleOneList(model);
        return;
    case MenuCommand::history:
        list::toggleHistory(model);
        return;
    case MenuCommand::askAboutToday:
        askAboutToday(model);
        return;
    case MenuCommand::inbox:
    case MenuCommand::meetings:
    case MenuCommand::voice:
    case MenuCommand::agents:
    case MenuCommand::here:
        showHomeFromMenu(model, *homeOf(command));
        return;
    }
}

std::optional<EditUndo> shell::editUndo(const AppModel& model) {
    const Loop* latest = nullptr;
    // Picks the sending item with the latest due time and passes over one without a time. Of two
    // replies due at 10:00:05 and 10:00:12 the second is chosen; with equal times the one met
    // first stays, since the comparison is strict.
    for (const Loop& loop : coreState(model).loops())
        if (loop.status == Loop::Status::sending && loop.sendAt && (!latest || *loop.sendAt > *latest->sendAt))
            latest = &loop;
    if (latest)
        return EditUndo::send(latest->id);
    // Looked at only when no reply is counting down, so a notice that can be undone waits behind
    // any pending send.
    if (const std::optional<Toast>& toast = coreState(model).toast(); toast && toast->canUndo())
        return EditUndo::toast(toast->id);
    return std::nullopt;
}

void shell::undoEdit(AppModel& model, const EditUndo& undo) {
    // A call from another thread than the model's returns without a word, before any of the
    // model's state is read.
    if (QThread::currentThread() != modelObject(model)->thread()) return;
    // `undo` was worked out earlier, and since then the reply may have gone out or a newer one
    // begun. Comparing again makes a stale request do nothing. For a notice this is the only tie
    // to the one meant, because undoLast is not given its id.
    if (editUndo(model) != undo)
        return;
    switch (undo.kind) {
    case EditUndo::Kind::toast:
        sending::undoLast(model);
        return;
    case EditUndo::Kind::send:
        // As the sending row's Undo: the item taken back has the focus again,
        // so that its panel shows it.
        sending::undoSend(model, undo.id);
        list::focusLoop(model, undo.id);
        return;
    }
}

void shell::findFromMenu(AppModel& model) {
    ListState& list = listState(model);
    // In these two cases the find is passed on through the menu state, again as a counter. People
    // counts only in the glass look: outside it, with History closed, the command goes on to the
    // palette below.
    if ((list.peopleOpen() && list::usesGlassSea(model)) || list.historyOpen()) {
        list.mutateMenu([](MenuState& m) { ++m.findAsked; });
        return;
    }
    // The shortcuts and an open person are closed first, so that the palette is the last thing to
    // open.
    list.setShortcutsOpen(false);
    if (list.personOpen())
        closePerson(model);
    list.setPaletteOpen(true);
}

void shell::showHomeFromMenu(AppModel& model, ProductHome home) {
    ListState& list = listState(model);
    // Everything that could be open from before is closed first and the page is shown last, so it
    // starts with palette, History, shortcuts and People out of the way.
    list.setPaletteOpen(false);
    list.setHistoryOpen(false);
    list.setShortcutsOpen(false);
    closePeople(model);
    windows::showHome(model, home);
}

void shell::showShortcuts(AppModel& model) {
    // The closing comes first; the other way round it could take the shortcuts down again.
    windows::closeAllOverlays(model);
    listState(model).setShortcutsOpen(true);
}

void shell::askAboutToday(AppModel& model) {
    // The permission is tested here too, so a call that skipped validation leaves the page and the
    // chat as they are.
    if (!data::contextSearchAllowed(model))
        return;
    // Going home comes before the focus is read below, so whether the chat is laid over an item is
    // decided by the state that home leaves behind.
    returnToHome(model);
    ChatHub& hub = agentsState(model).chats();
    // With an item open beside the list the chat lies over it; without one
    // it stands beside the beach already.
    if (coreState(model).focusedLoopID()) hub.setPlaceOpen(hub.todayExpanded, true);
    hub.askToday();
}

void shell::toggleOneList(AppModel& model) {
    ListState& list = listState(model);
    // A list source still set is cleared before the form changes, and the call is skipped when
    // there is none.
    if (list.listSource())
        list.setListSource(std::nullopt);
    returnToHome(model);
    // The setting is flipped, so running the command twice restores it. Saving has to follow the
    // flip, or the old value would be written.
    coreState(model).mutatePrefs([](Preferences& p) { p.oneList = !p.oneList; });
    savePrefs(model); // the window's form is kept for the next start
}

} // namespace brx

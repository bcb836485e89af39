#pragma once

// The commands of the app's Item and Go menus and of the update item: their
// titles, menus and shortcuts, when each is enabled (and how it is titled and
// checked) given what the main window reports, and what each does.
//
// The menus talk to the windows only through the menu state of the list
// (model.list().menu()): the main window reports there whether it is active,
// shows an item panel, takes list keys and shows its sidebar; the commands ask
// there for a list key, a send or a find.

#include "model/records/ListKey.h"
#include "shell/EditUndo.h"
#include "ui/MenuKey.h"
#include "model/records/ProductHome.h"

#include <QString>
#include <optional>
#include <set>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

// The commands; the number of each is its tag.
enum class MenuCommand {
    send = 0,
    edit = 1,
    done = 2,
    later = 3,
    putAway = 4,
    openOriginal = 5,
    everything = 6,
    today = 7,
    people = 8,
    book = 9,
    ask = 10,
    find = 11,
    doneForToday = 12,
    checkForUpdates = 13,
    oneList = 14,
    inbox = 15,
    meetings = 16,
    voice = 17,
    agents = 18,
    here = 19,
    history = 20,
    askAboutToday = 21,
};

// The command of a tag; none for a number that is no command.
std::optional<MenuCommand> menuCommandOf(int tag);
// Every command, by tag.
const std::vector<MenuCommand>& allMenuCommands();

enum class MenuOf { item, go, application };

// The menu a command stands in (for tests: the menus are built from the
// rows).
MenuOf menuOf(MenuCommand command);
// The title of a menu: "Item", "Go", or the app's name.
QString menuTitle(MenuOf menu);
// The fixed title of a command, or the default of a changing one.
QString menuCommandTitle(MenuCommand command);
// The shortcut of a command: Ctrl with Return, 1 … 8, K, F or Y, Ctrl-Shift-K
// for Ask about today; the plain
// letters e, d, s and x for Edit draft, Done, Later… and Not for me; none for
// the rest.
std::optional<KeyboardShortcut> menuCommandShortcut(MenuCommand command);
// The list key of Edit draft, Done, Later… and Not for me.
std::optional<ListKey> menuCommandListKey(MenuCommand command);
// The entries of a menu in order; none stands for a separator.
std::vector<std::optional<MenuCommand>> menuEntries(MenuOf menu);

// What the validation of the commands reads, taken at once from the model
// (menuInput below) so that the rule itself is a plain function.
struct MenuInput {
    bool glassLook = false;
    bool windowKey = false;
    bool itemPanel = false;
    bool listHasKeys = false;
    bool sidebarShown = false;
    bool planDue = false;
    bool paletteOpen = false;
    bool doneForTodayShown = false;
    bool canCheckForUpdates = false;
    // The setting oneList.
    bool oneList = false;
    bool historyOpen = false;
    // Why the chat about today is off (context search not allowed); empty
    // while it may open.
    QString todayChatOff;

    // What is known of the item in focus; `itemInFocus` false leaves the rest
    // unread.
    bool itemInFocus = false;
    std::optional<QString> sendTitle;
    // The closing titles of the item for the keys done and putAway.
    std::optional<QString> doneTitle;
    std::optional<QString> putAwayTitle;
    // The list keys that give an action for the item.
    std::set<ListKey::Kind> keysWithAction;
    // Where the item opens ("Gmail", "GitHub").
    std::optional<QString> openPlace;
    // The person label of "Everything with …".
    std::optional<QString> personLabel;
};

struct MenuItemState {
    QString title;
    bool enabled = false;
    bool checked = false;
    // Why the command is off; empty while it is on.
    QString reason;
    friend bool operator==(const MenuItemState&, const MenuItemState&) = default;
};

// The title, enabled state and check mark of a command, and the reason when
// it is off.
MenuItemState validateMenuCommand(MenuCommand command, const MenuInput& input);

namespace shell {

// The item in focus: in the glass look, with the main window active and its
// item panel shown, the item of the shown list whose id is the focused one.
std::optional<Loop> menuItemInFocus(AppModel& model);
// What validation reads now.
MenuInput menuInput(AppModel& model);

// The title of the send command for an item; none when the command cannot
// send it.
std::optional<QString> sendTitle(AppModel& model, const Loop& loop);
// The title of the item panel's closing button for a key.
std::optional<QString> closingTitle(AppModel& model, const ListKey& key, const Loop& loop);

// Carries out a command; nothing for one that is not enabled by the rule
// of its window (the caller validates first).
void runMenuCommand(AppModel& model, MenuCommand command);

// What Undo takes back now: the reply counting down that is due last, else
// the notice whose action can be undone.
std::optional<EditUndo> editUndo(const AppModel& model);
// Takes `undo` back when it is still what Undo would take back.
void undoEdit(AppModel& model, const EditUndo& undo);

// The page operations of the commands (also people/OpenPerson.h).
void findFromMenu(AppModel& model);
void showHomeFromMenu(AppModel& model, ProductHome home);
void showShortcuts(AppModel& model);
void toggleOneList(AppModel& model);
// Today, with its chat open: over the item in focus, else beside the beach;
// the chat's box takes the keys.
void askAboutToday(AppModel& model);

} // namespace shell
} // namespace brx

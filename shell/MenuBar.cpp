/*
 * Keeps a snapshot of each menu command's state for QML to read and runs the commands chosen
 * there. Signals from the model's list, core and day states ask for a refresh, which is put off to
 * the next turn of the event loop so that a burst of changes costs one pass. Each refresh raises
 * the revision, which tells QML to read the states again. Since the snapshot can lag behind the
 * model by a turn, running a command validates it against fresh input.
 */
#include "shell/MenuBar.h"

#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "shell/WindowRegistry.h"
#include "ui/ShowMainWindow.h"

#include <QJSEngine>
#include <QMetaMethod>
#include <QTimer>
#include <optional>

namespace brx {

namespace {

QVariantMap entryOf(MenuCommand command) {
    // A command without a shortcut still gets all the keys of the map, with empty strings and
    // false, so QML can read each entry the same way.
    const std::optional<KeyboardShortcut> shortcut = menuCommandShortcut(command);
    // History's key is the list's History button's, which the window
    // answers already: a second one for the same key would leave both
    // ambiguous, and neither would run. The entry only shows it.
    const bool keyOfItsOwn = shortcut && command != MenuCommand::history;
    return {{QStringLiteral("tag"), int(command)},
            {QStringLiteral("separator"), false},
            {QStringLiteral("sequence"), keyOfItsOwn ? shortcut->sequence() : QString()},
            {QStringLiteral("shortcutText"), shortcut ? shortcut->glyphs().join(QLatin1Char('+')) : QString()},
            // A plain letter: quiet while the user types.
            {QStringLiteral("plain"), shortcut && shortcut->modifiers == 0},
            {QStringLiteral("checkable"), command == MenuCommand::oneList}};
}

} // namespace

MenuBar& MenuBar::shared() {
    // Created on first use and not deleted here, so references to it stay good until the process
    // ends.
    static MenuBar* one = new MenuBar;
    return *one;
}

MenuBar* MenuBar::create(QQmlEngine*, QJSEngine*) {
    MenuBar& one = shared();
    // Without this the QML engine could take the singleton for its own and delete it, leaving
    // shared() with a dangling reference.
    QJSEngine::setObjectOwnership(&one, QJSEngine::CppOwnership);
    return &one;
}

void MenuBar::bind(AppModel& model) {
    // Binding again first drops the old connections; otherwise a second bind to the same model
    // would deliver each signal twice.
    for (const QMetaObject::Connection& c : connections_)
        disconnect(c);
    connections_.clear();
    model_ = &model;
    alive_ = modelObject(model);
    // The fields the validation reads, by their change signals.
    const auto watch = [this](QObject* state, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const int index = state->metaObject()->indexOfSignal(name);
            // The signals are looked up by their text at run time. A name the object doesn't have
            // gives -1 and is passed over without a message, so a renamed signal has to be renamed
            // in these lists too.
            if (index >= 0)
                connections_.push_back(connect(state, state->metaObject()->method(index), this,
                                               metaObject()->method(metaObject()->indexOfSlot("changedSoon()"))));
        }
    };
    watch(&listState(model), {"menuChanged()", "paletteOpenChanged()", "historyOpenChanged()",
                              "peopleOpenChanged()", "personOpenChanged()", "shortcutsOpenChanged()",
                              "typingInListChanged()", "rewritingLoopIDChanged()", "draftingLoopIDsChanged()",
                              "productHomeChanged()", "listSourceChanged()"});
    watch(&coreState(model), {"prefsChanged()", "loopsChanged()", "focusedLoopIDChanged()",
                              "editingLoopIDChanged()", "toastChanged()"});
    watch(&dayState(model),
          {"doneForTodayShownChanged()", "handOffNotesChanged()", "planStartedDayChanged()"});
    refresh();
}

void MenuBar::changedSoon() {
    // If three fields change in one turn, the first schedules the refresh and the other two return
    // here.
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the refresh, so a change arriving during it schedules another.
        pending_ = false;
        refresh();
    });
}

void MenuBar::refresh() {
    states_.clear();
    if (model()) {
        const MenuInput in = shell::menuInput(*model());
        // The states are later read by the command's number as index, so allMenuCommands() must
        // list the commands in the order of their values, without gaps.
        for (const MenuCommand c : allMenuCommands())
            states_.push_back(validateMenuCommand(c, in));
    }
    ++revision_;
    emit revisionChanged();
}

QVariantList MenuBar::menus() const {
    QVariantList menus;
    for (const MenuOf menu : {MenuOf::item, MenuOf::go}) {
        QVariantList entries;
        // An empty entry stands for a separator; its tag of -1 keeps it apart from the commands.
        for (const std::optional<MenuCommand>& entry : menuEntries(menu))
            entries.push_back(entry ? entryOf(*entry) : QVariantMap{{QStringLiteral("tag"), -1},
                                                                    {QStringLiteral("separator"), true}});
        menus.push_back(QVariantMap{{QStringLiteral("title"), menuTitle(menu)}, {QStringLiteral("entries"), entries}});
    }
    return menus;
}

QString MenuBar::title(int tag) const {
    const std::optional<MenuCommand> c = menuCommandOf(tag);
    if (!c)
        return {};
    // With no snapshot, as before a model is bound, the command's fixed title is given, while
    // enabled() and checked() answer false.
    if (std::size_t(*c) < states_.size())
        return states_[std::size_t(*c)].title;
    return menuCommandTitle(*c);
}

bool MenuBar::enabled(int tag) const {
    const std::optional<MenuCommand> c = menuCommandOf(tag);
    return c && std::size_t(*c) < states_.size() && states_[std::size_t(*c)].enabled;
}

QString MenuBar::reason(int tag) const {
    const std::optional<MenuCommand> c = menuCommandOf(tag);
    if (!c)
        return {};
    return std::size_t(*c) < states_.size() ? states_[std::size_t(*c)].reason : QString();
}

bool MenuBar::checked(int tag) const {
    const std::optional<MenuCommand> c = menuCommandOf(tag);
    return c && std::size_t(*c) < states_.size() && states_[std::size_t(*c)].checked;
}

bool MenuBar::trigger(int tag) {
    const std::optional<MenuCommand> c = menuCommandOf(tag);
    if (!c || !model())
        return false;
    // Uses input gathered now instead of the stored states, so a shortcut pressed just after a
    // change can't run a command that has since been turned off.
    if (!validateMenuCommand(*c, shell::menuInput(*model())).enabled)
        return false;
    shell::runMenuCommand(*model(), *c);
    return true;
}

bool MenuBar::undo() {
    // Ctrl+Z takes back a send or the latest notice in every look of the
    // main window, not in the glass look alone: the shortcuts sheet and the
    // sending line's help promise it, and a send the user wants back is
    // worth the same key whatever the window looks like.
    if (!model())
        return false;
    // The step found here is the very one handed on to undoEdit; finding none returns false, so
    // the caller knows nothing was taken back.
    const std::optional<EditUndo> what = shell::editUndo(*model());
    if (!what)
        return false;
    shell::undoEdit(*model(), *what);
    return true;
}

void MenuBar::showHelp() {
    if (!model())
        return;
    shell::showShortcuts(*model());
    showMainWindow();
}

void MenuBar::setWindowKey(bool active) {
    // Written only when the value differs, so repeated reports of the same window state don't
    // touch the menu state, whose change signal would start a refresh.
    if (!model() || listState(*model()).menu().windowKey == active) return;
    listState(*model()).mutateMenu([&](MenuState& m) { m.windowKey = active; });
}

QStringList MenuBar::helpSequences() const {
    return {menuKeyShortcut(MenuKey::help).sequence(), QStringLiteral("Ctrl+Shift+/")};
}

QString MenuBar::helpShortcutText() const { return menuKeyShortcut(MenuKey::help).glyphs().join(QLatin1Char('+')); }

void MenuBar::openSettings() { openKeptWindow(QString::fromLatin1(shell::kSettingsWindow)); }

QString MenuBar::appMenuTitle() const { return menuTitle(MenuOf::application); }

namespace {
const KeyboardShortcut kSettingsKey = KeyboardShortcut::of(QLatin1Char(','), KeyboardShortcut::command);
} // namespace

QString MenuBar::settingsSequence() const { return kSettingsKey.sequence(); }

QString MenuBar::settingsShortcutText() const { return kSettingsKey.glyphs().join(QLatin1Char('+')); }

QString MenuBar::undoSequence() const { return menuKeyShortcut(MenuKey::undo).sequence(); }

} // namespace brx

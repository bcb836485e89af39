#pragma once

// The keys of the simple window: the arrows (and J and K) move through the
// list, Return does the focused item's main action, single letters act on
// it, digits answer a coding agent, Esc leaves a draft, Ctrl+Y and Ctrl+K
// open the history and the search, "?" the shortcuts. And the held send:
// after a send the focus moves on while the pane keeps the sent item until
// its countdown ends or the user moves on.

#include "model/Loop.h"
#include "windows/HeldSend.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace brx {
class AppModel;
struct ListKey;
} // namespace brx

namespace brx::windows {

// The focused item of the simple look: looked for among the list's items,
// then the watched rows, then the team inbox's open cards.
std::optional<Loop> simpleFocusedLoop(AppModel& model);
// The same over the list's items already read.
std::optional<Loop> simpleFocusedLoop(AppModel& model, const std::vector<Loop>& listItems);
// With nothing focused, no page open and items in the list: the first item
// becomes focused and shown.
void simpleFirstToFocus(AppModel& model);

// What the keys read and change of the window.
struct SimpleKeyWindow {
    std::optional<HeldSend> heldSend;
    bool showsShortcuts = false;
    int laterAsked = 0;     // each rise asks the pane for its Later picker
    bool textFocused = false; // a text input or text edit has the key focus
    // The ids a step walks, as the window keeps them; read afresh when unset.
    std::function<QStringList()> rowIds;
};

// The list takes keys: no settings panel, no draft being edited, no page
// open, nothing typed in the list and no text field focused.
bool listTakesKeys(AppModel& model, const SimpleKeyWindow& window);

bool moveFocus(AppModel& model, SimpleKeyWindow& window, int step);
bool performListKey(AppModel& model, SimpleKeyWindow& window, const ListKey& key);

// One key press: Qt's key code, its modifiers (Ctrl stands for Command, Alt
// for Option, Meta for Control), the text it types, and whether it is an
// auto-repeat. Answers whether it was handled.
bool simpleWindowKey(AppModel& model, SimpleKeyWindow& window, int key, int modifiers, const QString& text,
                     bool repeat);

// The held send after the focus moved from `from` to `to`.
void followFocusForHeldSend(AppModel& model, SimpleKeyWindow& window, const std::optional<QString>& from,
                            const std::optional<QString>& to);


} // namespace brx::windows

#pragma once

// The app's keyboard vocabulary: a shortcut (a key and its modifiers) with
// the key caps drawn for it, and the shortcuts the keyboard-shortcuts sheet
// lists with their help texts.
//
// The keys are those of the computer original, said the Linux way: Command and
// Control both stand for Ctrl, Option for Alt.

#include <QString>
#include <QStringList>
#include <vector>

namespace brx {

struct KeyboardShortcut {
    enum class Key { character, returnKey, escape, space, up, down };
    enum Modifier : int { command = 1, control = 2, option = 4, shift = 8 };

    Key key = Key::character;
    // The key's character when `key` is `character` (lower case for letters).
    QChar character;
    // Modifier bits.
    int modifiers = 0;

    static KeyboardShortcut of(QChar character, int modifiers = 0) { return {Key::character, character, modifiers}; }
    static KeyboardShortcut of(Key key, int modifiers = 0) { return {key, QChar(), modifiers}; }

    bool has(Modifier m) const { return (modifiers & m) != 0; }

    // The key caps, in this order: "Ctrl" (Control or Command), "Alt",
    // "Shift"; then the key: "↩" for Return, "esc", "Space", "↑", "↓", else
    // the character in upper case. Ctrl-K gives "Ctrl" and "K".
    QStringList glyphs() const;

    // The shortcut as a Qt key sequence text ("Ctrl+Return", "Ctrl+K", "E").
    QString sequence() const;

    friend bool operator==(const KeyboardShortcut&, const KeyboardShortcut&) = default;
};

// The shortcuts of the keyboard-shortcuts sheet, in the sheet's order.
enum class MenuKey { send, undo, today, people, book, ask, find, help, inbox, meetings, voice, agents, here };

// Every case, in the sheet's order (for tests).
const std::vector<MenuKey>& allMenuKeys();

// The key combination of each: Ctrl-Return, Ctrl-Z, Ctrl-1 … Ctrl-3, Ctrl-K,
// Ctrl-F, Ctrl-?, Ctrl-4 … Ctrl-8.
KeyboardShortcut menuKeyShortcut(MenuKey key);

// The line the sheet shows beside the shortcut.
QString menuKeyHelp(MenuKey key);

// The keys of the pages after today, in the pages' order: inbox, meetings,
// voice, agents, here.
const std::vector<MenuKey>& menuKeyHomes();

} // namespace brx

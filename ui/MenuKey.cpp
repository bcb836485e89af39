/*
 * Turns keyboard shortcuts into text, as separate key caps or as one "+"-joined sequence, and maps
 * each menu key to its shortcut and its help line. Both text forms go through one helper, which
 * fixes the order of the modifiers and takes the names of the special keys from its caller. The
 * two lists are built on first use and then shared by reference. The list of page keys is computed
 * from enum positions, so the order of the enumerators matters here, not just their names.
 */
#include "ui/MenuKey.h"

#include "model/records/ProductHome.h"

#include "foundation/Enum.h"

#include <array>

namespace brx {

namespace {

// The modifiers, then the key: `named` gives the names of Return, Escape,
// Space, Up and Down in that order; a character key is its upper case.
QStringList shortcutParts(const KeyboardShortcut& s, const std::array<const char16_t*, 5>& named) {
    QStringList parts;
    // Control and Command give a single "Ctrl" even when both bits are set, so two shortcuts that
    // compare unequal can still have the same text.
    if (s.has(KeyboardShortcut::control) || s.has(KeyboardShortcut::command))
        parts << QStringLiteral("Ctrl");
    if (s.has(KeyboardShortcut::option))
        parts << QStringLiteral("Alt");
    if (s.has(KeyboardShortcut::shift))
        parts << QStringLiteral("Shift");
    using Key = KeyboardShortcut::Key;
    switch (s.key) {
    case Key::returnKey:
    case Key::escape:
    case Key::space:
    case Key::up:
    case Key::down:
        // The five named keys follow `character` in Key, so `returnKey` gives index 0 and `up`
        // gives 4 - 1 = 3, the fourth name. A change to the order of Key needs the same change in
        // the lists that glyphs() and sequence() pass in.
        parts << QString::fromUtf16(named[std::size_t(s.key) - std::size_t(Key::returnKey)]);
        break;
    case Key::character:
        parts << QString(s.character).toUpper();
        break;
    }
    return parts;
}

} // namespace

QStringList KeyboardShortcut::glyphs() const {
    return shortcutParts(*this, {u"\u21A9", u"esc", u"Space", u"\u2191", u"\u2193"});
}

QString KeyboardShortcut::sequence() const {
    // These are the key names that Qt's key sequence text uses; the arrow signs of glyphs() would
    // not be read as keys there.
    return shortcutParts(*this, {u"Return", u"Esc", u"Space", u"Up", u"Down"}).join(QLatin1Char('+'));
}

const std::vector<MenuKey>& allMenuKeys() {
    // Written out by hand, so a new MenuKey has to be added here too; the compiler does not notice
    // when it is left out.
    static const std::vector<MenuKey> all{MenuKey::send,  MenuKey::undo,     MenuKey::today,    MenuKey::people,
                                          MenuKey::book,  MenuKey::ask,      MenuKey::find,     MenuKey::help,
                                          MenuKey::inbox, MenuKey::meetings, MenuKey::voice,    MenuKey::agents,
                                          MenuKey::here};
    return all;
}

KeyboardShortcut menuKeyShortcut(MenuKey key) {
    using S = KeyboardShortcut;
    switch (key) {
    case MenuKey::send:
        return S::of(S::Key::returnKey, S::command);
    case MenuKey::undo:
        return S::of(u'z', S::command);
    case MenuKey::today:
        return S::of(u'1', S::command);
    case MenuKey::people:
        return S::of(u'2', S::command);
    case MenuKey::book:
        return S::of(u'3', S::command);
    case MenuKey::ask:
        return S::of(u'k', S::command);
    case MenuKey::find:
        return S::of(u'f', S::command);
    case MenuKey::help:
        // The shift bit stays unset: the character is already the shifted one, and the text
        // becomes "Ctrl+?".
        return S::of(u'?', S::command);
    case MenuKey::inbox:
        return S::of(u'4', S::command);
    case MenuKey::meetings:
        return S::of(u'5', S::command);
    case MenuKey::voice:
        return S::of(u'6', S::command);
    case MenuKey::agents:
        return S::of(u'7', S::command);
    case MenuKey::here:
        return S::of(u'8', S::command);
    }
    // Reached only with a value that is no enumerator, such as one from a bad cast. The result is
    // then a `character` key with a null character and no modifiers.
    return {};
}

QString menuKeyHelp(MenuKey key) {
    switch (key) {
    case MenuKey::send:
        return QStringLiteral("Send or approve the open item, even from its draft. Where it says to double-check, "
                              "the first press shows what to check; ") +
               QStringLiteral("press again within ") + QString::number(3) +
               QStringLiteral(" seconds to send it, with Undo. A recap, an agent's message or an invitation's "
                              "answer takes a click");
    case MenuKey::undo:
        return QStringLiteral(
            "Undo: stop a send while it counts down, or bring back what Done, Later or Not for me put away");
    case MenuKey::today:
        return QStringLiteral("Today: what needs you");
    case MenuKey::people:
        return QStringLiteral("People: everyone you have something open with");
    case MenuKey::book:
        return QStringLiteral("Zozazo: today and the days before");
    case MenuKey::ask:
        return QStringLiteral("Ask: find a person, a message, or an action (or /)");
    case MenuKey::find:
        return QStringLiteral("Find: search People or Zozazo, or Ask from Today");
    case MenuKey::help:
        return QStringLiteral("These shortcuts (or ?)");
    case MenuKey::inbox:
        return QStringLiteral("Email");
    case MenuKey::meetings:
        return QStringLiteral("Meeting notes");
    case MenuKey::voice:
        return QStringLiteral("Voice typing");
    case MenuKey::agents:
        return QStringLiteral("Agents");
    case MenuKey::here:
        return QStringLiteral("Heads-up");
    }
    return {};
}

const std::vector<MenuKey>& menuKeyHomes() {
    static const std::vector<MenuKey> homes = [] {
        std::vector<MenuKey> keys;
        // The offset lines up the two enums: page 1 gives 1 + 7 = 8, which is MenuKey::inbox, and
        // page 5 gives 12, MenuKey::here. A key inserted before `inbox`, or a page moved in
        // ProductHome, shifts this mapping without a compile error.
        for (std::size_t i = 0; i < enumCount<ProductHome>(); ++i)
            if (ProductHome(i) != ProductHome::today)
                keys.push_back(MenuKey(i + 7));
        return keys;
    }();
    return homes;
}

} // namespace brx

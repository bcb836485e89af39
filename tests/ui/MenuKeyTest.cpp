/*
 * Pins the menu's shortcut table: the order of the keys, the sequence and help text behind each,
 * the keys that count as homes, and the glyphs a shortcut is drawn with. Expected rows sit in
 * local tables and are compared one by one with what the menu functions return. The glyph test
 * builds its shortcuts directly, so it does not depend on the menu's table.
 */
#include "ui/MenuKey.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(MenuKeyTest, EveryKeyHasItsShortcutAndHelpInTheSheetsOrder) {
    struct Row {
        MenuKey key;
        const char* sequence;
        // Null skips the help check in the loop; send is the one such row, and its long text is
        // compared after the loop.
        const char* help;
    };
    const Row rows[] = {
        {MenuKey::send, "Ctrl+Return", nullptr},
        {MenuKey::undo, "Ctrl+Z",
         "Undo: stop a send while it counts down, or bring back what Done, Later or Not for me put away"},
        {MenuKey::today, "Ctrl+1", "Today: what needs you"},
        {MenuKey::people, "Ctrl+2", "People: everyone you have something open with"},
        {MenuKey::book, "Ctrl+3", "Zozazo: today and the days before"},
        {MenuKey::ask, "Ctrl+K", "Ask: find a person, a message, or an action (or /)"},
        {MenuKey::find, "Ctrl+F", "Find: search People or Zozazo, or Ask from Today"},
        {MenuKey::help, "Ctrl+?", "These shortcuts (or ?)"},
        {MenuKey::inbox, "Ctrl+4", "Email"},
        {MenuKey::meetings, "Ctrl+5", "Meeting notes"},
        {MenuKey::voice, "Ctrl+6", "Voice typing"},
        {MenuKey::agents, "Ctrl+7", "Agents"},
        {MenuKey::here, "Ctrl+8", "Heads-up"},
    };
    // Has to be fatal: the loop indexes allMenuKeys() by row number, so a shorter list would be
    // read past its end.
    ASSERT_EQ(allMenuKeys().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(allMenuKeys()[i], row.key) << i;
        EXPECT_EQ(menuKeyShortcut(row.key).sequence(), QString::fromUtf8(row.sequence)) << i;
        if (row.help) {
            EXPECT_EQ(menuKeyHelp(row.key), QString::fromUtf8(row.help)) << i;
        }
    }
    EXPECT_EQ(menuKeyHelp(MenuKey::send),
              QStringLiteral("Send or approve the open item, even from its draft. Where it says to double-check, the "
                             "first press shows what to check; press again within 3 seconds to send it, with Undo. A "
                             "recap, an agent's message or an invitation's answer takes a click"));
}

TEST(MenuKeyTest, HomesAreThePagesAfterToday) {
    EXPECT_EQ(menuKeyHomes(),
              (std::vector<MenuKey>{MenuKey::inbox, MenuKey::meetings, MenuKey::voice, MenuKey::agents, MenuKey::here}));
}

TEST(MenuKeyTest, GlyphsPutTheModifiersFirstInAFixedOrder) {
    using S = KeyboardShortcut;
    struct Row {
        S shortcut;
        QStringList glyphs;
    };
    // Modifiers come out as Ctrl, Alt, Shift whatever order they are or-ed in: shift | option with
    // the up key gives Alt, Shift, arrow. command and control both show as Ctrl, and together they
    // show it once.
    const Row rows[] = {
        {S::of(S::Key::returnKey, S::command), {"Ctrl", "\u21A9"}},
        {S::of(u'?', S::command), {"Ctrl", "?"}},
        {S::of(u'k', S::command), {"Ctrl", "K"}},
        {S::of(S::Key::space, S::control | S::option), {"Ctrl", "Alt", "Space"}},
        {S::of(S::Key::escape), {"esc"}},
        {S::of(S::Key::up, S::shift | S::option), {"Alt", "Shift", "\u2191"}},
        {S::of(S::Key::down), {"\u2193"}},
        {S::of(u'a', S::command | S::control | S::shift), {"Ctrl", "Shift", "A"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.shortcut.glyphs(), row.glyphs) << row.shortcut.sequence().toStdString();
}

} // namespace
} // namespace brx

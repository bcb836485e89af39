/*
 * Holds the shortcuts sheet to its exact content: the rows of the simple look and of the full
 * look, and the small functions that show a row's keys as a range, as spoken words or with
 * padding. A row is its key caps and one line of text. The tests read rows by position, so adding
 * or moving a row means changing the indices here too.
 */
#include "ui/ShortcutsSheet.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(ShortcutsSheet, TheSimpleLookListsItsFourteenRowsWithLinuxKeys) {
    const std::vector<ShortcutRow> rows = simpleLookShortcuts();
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[2].keys, (QStringList{"Ctrl", "\u21A9"}));
    EXPECT_EQ(rows[11], (ShortcutRow{{"Ctrl", "Alt", "Space"}, "Open Brenvix from anywhere"}));
    EXPECT_EQ(rows[13], (ShortcutRow{{"?"}, "These shortcuts"}));
    // These three are the Mac's signs for Command, Control and Option; none may turn up among
    // Linux keys.
    for (const ShortcutRow& r : rows)
        for (const QString& key : r.keys)
            EXPECT_FALSE(key.contains(u'\u2318') || key.contains(u'\u2303') || key.contains(u'\u2325')) << r.what.toStdString();
}

TEST(ShortcutsSheet, TheDashStandsOnlyBetweenOneAndNine) {
    EXPECT_TRUE(showsKeyRange({"1", "9"}));
    EXPECT_FALSE(showsKeyRange({"9", "1"}));
    EXPECT_FALSE(showsKeyRange({"1", "9", "0"}));
    EXPECT_FALSE(showsKeyRange({"1"}));
    // A range is spoken with "to" between its ends, other keys with just a space.
    EXPECT_EQ(spokenRow({{"1", "9"}, "Answer"}), QStringLiteral("1 to 9: Answer"));
    EXPECT_EQ(spokenRow({{"Ctrl", "K"}, "Find"}), QStringLiteral("Ctrl K: Find"));
}

TEST(ShortcutsSheet, KeyCapsOfMoreThanOneCharacterGetRoom) {
    EXPECT_EQ(keyCapPadding(QStringLiteral("K")), 0);
    EXPECT_EQ(keyCapPadding(QStringLiteral("\u21A9")), 0);
    EXPECT_EQ(keyCapPadding(QStringLiteral("Space")), 6);
    EXPECT_EQ(keyCapPadding(QStringLiteral("esc")), 6);
    // This cap holds its own dash: three characters in one string, so it is padded like a word and
    // is not a range of two caps.
    EXPECT_EQ(keyCapPadding(QStringLiteral("4\u20138")), 6);
}

TEST(ShortcutsSheet, TheFullLookIsComposedFromTheMenuAndListKeys) {
    const std::vector<ShortcutRow> rows = fullLookShortcuts();
    ASSERT_EQ(rows.size(), 24u);
    QList<QStringList> keys;
    for (const ShortcutRow& r : rows)
        keys << r.keys;
    // Zero-based positions in this list are the indices read below: esc is rows[4], X is rows[8],
    // the cap with the dash is rows[17].
    const QList<QStringList> expected{
        {"\u2191", "\u2193"}, {"\u21A9"}, {"Ctrl", "\u21A9"}, {"Ctrl", "Z"}, {"esc"}, {"E"}, {"D"}, {"S"}, {"X"}, {"A"},
        {"L"}, {"C"}, {"1", "9"}, {"W"}, {"Ctrl", "1"}, {"Ctrl", "2"}, {"Ctrl", "3"}, {"Ctrl", "4\u20138"},
        {"Ctrl", "K"}, {"Ctrl", "F"}, {"Ctrl", "Alt", "Space"}, {"Ctrl", "Alt", "N"}, {"Ctrl", "Alt", "W"}, {"?"}};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(rows[2].what, QStringLiteral(
                                "Send or approve the open item, even from its draft. Where it says to double-check, "
                                "the first press shows what to check; press again within 3 seconds to send it, with "
                                "Undo. A recap, an agent's message or an invitation's answer takes a click"));
    EXPECT_EQ(rows[4].what, QStringLiteral("Back: leave the draft, close the open item, or go back to Today from "
                                           "People, Zozazo or the sidebar's pages: Email, Meeting notes, Voice "
                                           "typing, Agents, Heads-up"));
    EXPECT_EQ(rows[8].what, QStringLiteral("Put it away without doing it, by the item's own button: Not for me, Not "
                                           "mine or Skip"));
    EXPECT_EQ(rows[17].what, QStringLiteral("Email, Meeting notes, Voice typing, Agents, Heads-up: the sidebar's "
                                            "pages, in its order"));
    EXPECT_EQ(rows[18].what, QStringLiteral("Ask: find a person, a message, or an action (or /)"));
    // The full look names the key in its text as well, where the simple look says just "These
    // shortcuts".
    EXPECT_EQ(rows[23].what, QStringLiteral("These shortcuts (or ?)"));
}

} // namespace
} // namespace brx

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
    for (const ShortcutRow& r : rows)
        for (const QString& key : r.keys)
            EXPECT_FALSE(key.contains(u'\u2318') || key.contains(u'\u2303') || key.contains(u'\u2325')) << r.what.toStdString();
}

TEST(ShortcutsSheet, TheDashStandsOnlyBetweenOneAndNine) {
    EXPECT_TRUE(showsKeyRange({"1", "9"}));
    EXPECT_FALSE(showsKeyRange({"9", "1"}));
    EXPECT_FALSE(showsKeyRange({"1", "9", "0"}));
    EXPECT_FALSE(showsKeyRange({"1"}));
    EXPECT_EQ(spokenRow({{"1", "9"}, "Answer"}), QStringLiteral("1 to 9: Answer"));
    EXPECT_EQ(spokenRow({{"Ctrl", "K"}, "Find"}), QStringLiteral("Ctrl K: Find"));
}

TEST(ShortcutsSheet, KeyCapsOfMoreThanOneCharacterGetRoom) {
    EXPECT_EQ(keyCapPadding(QStringLiteral("K")), 0);
    EXPECT_EQ(keyCapPadding(QStringLiteral("\u21A9")), 0);
    EXPECT_EQ(keyCapPadding(QStringLiteral("Space")), 6);
    EXPECT_EQ(keyCapPadding(QStringLiteral("esc")), 6);
    EXPECT_EQ(keyCapPadding(QStringLiteral("4\u20138")), 6);
}

} // namespace
} // namespace brx

/*
 * Checks the text helpers behind choice tiles and pills, the digit shortcut a tile takes from its
 * number, and which setup sheet a connect control leads to. The helpers are plain calls from
 * values to strings or enum values. The shortcut is tried with real key events in a small QML
 * window instead, because whether a digit reaches a tile depends on the item that holds the focus.
 */
#include "windows/ChoiceBlocks.h"
#include "windows/PageActions.h"

#include "tests/support/QmlWindow.h"

#include <gtest/gtest.h>

namespace brx::windows {
namespace {

// Outside 1 to 9 the sequence is an empty string, so a tile numbered 10 is drawn with its number
// but has no key of its own.
TEST(ChoiceBlocks, OnlyOneToNineGetADigitKey) {
    for (const int number : {-1, 0, 10, 12})
        EXPECT_EQ(numberKeySequence(number), QString()) << number;
    EXPECT_EQ(numberKeySequence(1), QStringLiteral("1"));
    EXPECT_EQ(numberKeySequence(9), QStringLiteral("9"));
}

TEST(ChoiceBlocks, TilesAndPillsSayWhatTheyChoose) {
    EXPECT_EQ(choiceTileToolTip(QStringLiteral("Dozens"), 2), QStringLiteral("Dozens (2)"));
    EXPECT_EQ(choiceTileToolTip(QStringLiteral("Dozens"), 0), QStringLiteral("Dozens"));
    // The tooltip follows a different rule from the key: 10 still appears in brackets, while 0
    // means no number and leaves the brackets out.
    EXPECT_EQ(choiceTileToolTip(QStringLiteral("Tenth"), 10), QStringLiteral("Tenth (10)"));
    EXPECT_EQ(choiceTileSpokenName(QStringLiteral("Dozens"), QStringLiteral("20 to 100 a day")),
              QStringLiteral("Dozens, 20 to 100 a day"));
    EXPECT_EQ(choiceTileSpokenName(QStringLiteral("Founder"), QString()), QStringLiteral("Founder"));
    EXPECT_EQ(pillLabel(QStringLiteral("Tone"), QStringLiteral("Warm")), QStringLiteral("Tone: Warm"));
}

TEST(ChoiceBlocks, ADigitChoosesItsTileUnlessAFieldIsTakingText) {
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    width: 300; height: 200; visible: true
    property int second: 0
    property int tenth: 0
    property alias field: field
    property alias other: other
    Column {
        ChoiceTile { title: "A handful"; number: 1 }
        ChoiceTile { title: "Dozens"; number: 2; onChosen: second++ }
        ChoiceTile { title: "Tenth"; number: 10; onChosen: tenth++ }
        TextInput { id: field; width: 100; height: 20 }
        Item { id: other; width: 10; height: 10; activeFocusOnTab: true }
    }
})");
    ASSERT_TRUE(w.window) << w.error;
    QQuickWindow* window = w.window;
    QQuickItem* field = w.item("field");
    QQuickItem* other = w.item("other");

    // With the text field focused, the 2 has to end up in its text and leave the tile's counter at
    // 0.
    field->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_2);
    EXPECT_EQ(w.number("second"), 0);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("2"));

    other->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_2);
    EXPECT_EQ(w.number("second"), 1);
    // Ctrl+2 must not pass for a plain 2, and 0 must not stand in for the tile numbered 10, so
    // neither counter moves.
    QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_0);
    EXPECT_EQ(w.number("second"), 1);
    EXPECT_EQ(w.number("tenth"), 0);
}

TEST(PageActions, ConnectButtonsOpenTheirSheets) {
    EXPECT_EQ(setupSheetFor(ConnectControl::connectButton), SetupSheet::google);
    EXPECT_EQ(setupSheetFor(ConnectControl::googleRow), SetupSheet::google);
    EXPECT_EQ(setupSheetFor(ConnectControl::slackRow), SetupSheet::slack);
    EXPECT_EQ(setupSheetFor(ConnectControl::githubRow), SetupSheet::github);
    EXPECT_EQ(setupSheetFor(ConnectControl::linearRow), SetupSheet::linear);
}

} // namespace
} // namespace brx::windows

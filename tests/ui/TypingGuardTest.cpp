/*
 * Checks that single-key shortcuts give way while the user types in a text field. One test sorts
 * key sequences into plain ones, which could be typed text, and the rest; the other sends real key
 * presses to a QML window and moves the focus between a field and an ordinary item.
 */
#include "ui/TypingGuard.h"

#include "tests/support/QmlWindow.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(PlainKeys, OneKeyWithoutCtrlOrAltIsPlain) {
    // Shift still counts as plain, since Shift+E types a character.
    for (const char* plain : {"D", "Shift+E", "1", "/"})
        EXPECT_TRUE(isPlainKeySequence(QKeySequence(QString::fromLatin1(plain)))) << plain;
    // Esc, Up and F5 type no character, and the last one is a sequence of two key presses.
    for (const char* other : {"Ctrl+D", "Alt+S", "Esc", "Up", "F5", "Ctrl+K, D"})
        EXPECT_FALSE(isPlainKeySequence(QKeySequence(QString::fromLatin1(other)))) << other;
}

TEST(PlainKeys, TypingDIntoAFieldNeverMarksAnythingDone) {
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    width: 200; height: 100; visible: true
    property int done: 0
    property int sent: 0
    property alias field: field
    property alias other: other
    TypingGuard { id: guard }
    PlainKeyShortcut { guard: guard; sequence: "D"; onActivated: done++ }
    PlainKeyShortcut { guard: guard; sequence: "Ctrl+Return"; onActivated: sent++ }
    TextInput { id: field; width: 100; height: 20 }
    Item { id: other; y: 40; width: 10; height: 10; activeFocusOnTab: true }
})");
    ASSERT_TRUE(w.window) << w.error;
    QQuickWindow* window = w.window;
    QQuickItem* field = w.item("field");
    QQuickItem* other = w.item("other");

    // With the field focused, D must reach it as text, while Ctrl+Return still fires.
    field->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_D);
    EXPECT_EQ(w.number("done"), 0);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("d"));
    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(w.number("sent"), 1);

    // Takes the focus away from the field, so the same key now triggers the shortcut.
    other->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_D);
    EXPECT_EQ(w.number("done"), 1);
}

} // namespace
} // namespace brx

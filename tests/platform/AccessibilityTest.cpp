/*
 * Two table-driven tests of the helpers for the focused field. One turns an accessibility role and
 * its state bits into a kind of focus and a password flag. The other turns an offset reported for
 * a text into an index in a QString, or into no value when the offset cannot be placed. Rows run
 * in a loop under a trace of their name, so a failure tells which case broke.
 */
#include "platform/Accessibility.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using namespace atspi;

TEST(FocusedField, RoleAndStatesGiveTheKind) {
    struct Row {
        const char* name;
        quint32 role;
        quint64 states;
        FocusedField expected;
    };
    const quint64 focused = bit(stateFocused) | bit(stateShowing);
    // A password role is a text box even without the editable bit. For a table cell that bit
    // decides between text box and none, and role 95, which no other row uses, still counts as a
    // text box.
    const std::vector<Row> rows = {
        {"password text", rolePasswordText, focused | bit(stateEditable), {FocusKind::textBox, true}},
        {"password text that says it is not editable", rolePasswordText, focused, {FocusKind::textBox, true}},
        {"editable text", roleText, focused | bit(stateEditable), {FocusKind::textBox, false}},
        {"an editable table cell", roleTableCell, focused | bit(stateEditable), {FocusKind::textBox, false}},
        {"a read-only table cell", roleTableCell, focused, {FocusKind::noTextBox, false}},
        {"a button", rolePushButton, focused, {FocusKind::noTextBox, false}},
        {"a link", roleLink, focused, {FocusKind::noTextBox, false}},
        {"a frame", roleFrame, focused | bit(stateActive), {FocusKind::window, false}},
        {"a dialog", roleDialog, focused, {FocusKind::window, false}},
        {"some other role (a web document)", 95, focused, {FocusKind::textBox, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const FocusedField field = classifyFocused(row.role, row.states);
        EXPECT_EQ(int(field.kind), int(row.expected.kind));
        EXPECT_EQ(field.password, row.expected.password);
    }
}

TEST(FocusedText, OffsetsBecomePositionsInTheText) {
    // "a😀b": the face is one character and two UTF-16 units.
    const QString face = QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b");
    struct Row {
        const char* name;
        QString text;
        qint64 count;
        qint64 offset;
        std::optional<qsizetype> expected;
    };
    // The count tells which unit the offset is in. The face text has 3 characters and 4 units:
    // offset 2 with count 3 gives index 3, past both surrogates, while offset 3 with count 4 stays
    // 3.
    const std::vector<Row> rows = {
        {"plain text, counted either way", QStringLiteral("abc"), 3, 2, 2},
        {"before the face", face, 3, 1, 1},
        {"after the face, counted in characters", face, 3, 2, 3},
        {"the end, counted in characters", face, 3, 3, 4},
        {"after the face, counted in UTF-16 units", face, 4, 3, 3},
        {"a lone surrogate counts as one character", QString(QChar(0xD83D)) + QStringLiteral("x"), 2, 1, 1},
        {"past the end", face, 3, 4, std::nullopt},
        {"before the start", face, 3, -1, std::nullopt},
        {"a count that fits neither (the text changed)", face, 5, 1, std::nullopt},
        {"an empty text", QString(), 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(utf16Position(row.text, row.count, row.offset), row.expected);
    }
}

} // namespace
} // namespace brx

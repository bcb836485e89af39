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

} // namespace
} // namespace brx

import QtQuick
import Brenvix

// The search field of the People column: what is typed is kept by the
// column's C++, and keys go first to the column (`column.press`); those it
// does not take are the field's own.
GlassSearchField {
    id: root

    required property PeopleColumnModel column

    prompt: column.prompt
    text: column.query
    keyFilter: (key, modifiers) => root.column.press(key, modifiers)
    onEdited: (text) => { root.column.query = text }
}

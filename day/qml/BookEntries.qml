import QtQuick
import Brenvix

// The activity entries of a page: one row each, 2 points apart; a press
// opens an entry (closing the one open before) or closes it.
Column {
    id: root
    // The entries (BookEntriesModel).
    required property var entries
    readonly property var size: entries.layout

    spacing: size.rowSpacing

    Repeater {
        model: root.entries.rows
        delegate: BookEntryRow {
            required property var modelData
            entry: modelData
            size: root.size
            width: root.width + 2 * root.size.outset
            onToggled: (id) => root.entries.toggle(id)
        }
    }
}

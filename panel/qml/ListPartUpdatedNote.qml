import QtQuick
import Brenvix

// The note after an update, where the list puts its part.
Item {
    id: part
    property var row
    property Item list
    implicitHeight: note.implicitHeight + (row ? row.topPadding : 0)
    UpdatedNote {
        id: note
        y: parent.row ? parent.row.topPadding : 0
        width: parent.width
        note: part.list.sections.updatedNote
    }
}

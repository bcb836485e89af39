import QtQuick
import Brenvix

// The closing notes under the final list. A part of the panel's list
// (PanelListSections), given its row and the list.
Item {
    id: part
    property var row
    property Item list
    implicitHeight: closingNotes.implicitHeight + (row ? row.topPadding : 0)
    FinalListNotes {
        id: closingNotes
        y: part.row ? part.row.topPadding : 0
        width: parent.width
        notes: part.list.sections.finalNotes
    }
}

import QtQuick
import Brenvix

// The closing notes under the final list. A part of the panel's list
// (PanelListSections), given its row and the list. The notes' view is made
// the first time they have something to show, from its file, read then;
// until then the part is the notes' padding alone, as they would draw it.
Item {
    id: part
    property var row
    property Item list
    readonly property FinalListNotesModel notes: list.sections.finalNotes
    implicitHeight: (closingNotes.item ? closingNotes.item.implicitHeight : notes.padTop + notes.padBottom)
                    + (row ? row.topPadding : 0)
    FirstNeedFile {
        id: closingNotes
        y: part.row ? part.row.topPadding : 0
        width: parent.width
        needed: part.notes.hasNotes || part.notes.lines.length > 0 || part.notes.checkedRows.shown
                || (part.notes.sourceHealth !== null && part.notes.sourceHealth.shown)
                || (part.notes.showsLeftOut && part.notes.leftOut.shown)
        file: Qt.resolvedUrl("../../day/qml/FinalListNotes.qml")
        values: ({ notes: part.notes })
    }
}

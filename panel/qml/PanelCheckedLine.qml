import QtQuick
import Brenvix

// The clear list's checked line: when the sources were checked and what
// needed the user, followed by what was left out, which opens into the
// entries.
Item {
    id: root
    property var row
    property Item list
    implicitHeight: line.implicitHeight + (row ? row.topPadding : 0)

    LeftOutLine {
        id: line
        y: root.row ? root.row.topPadding : 0
        width: root.width
        line: root.list.sections.checkedLine
    }
}

import QtQuick
import Brenvix

// The let-go line, where the list puts its part.
Item {
    id: part
    property var row
    property Item list
    implicitHeight: letGoLine.implicitHeight + (row ? row.topPadding : 0)
    LetGoLine {
        id: letGoLine
        y: parent.row ? parent.row.topPadding : 0
        width: parent.width
        line: part.list.sections ? part.list.sections.letGoLine : null
    }
}

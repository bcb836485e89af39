import QtQuick
import Brenvix

// The snoozed line, where the list puts its part.
Item {
    id: part
    property var row
    property Item list
    implicitHeight: snoozedLine.implicitHeight + (row ? row.topPadding : 0)
    SnoozedLine {
        id: snoozedLine
        y: parent.row ? parent.row.topPadding : 0
        width: parent.width
        line: part.list.sections ? part.list.sections.snoozedLine : null
    }
}

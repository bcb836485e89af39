import QtQuick
import Brenvix

// The heading above a run of cards: its title and count.
Item {
    id: root
    property var row
    property Item list
    implicitHeight: label.implicitHeight + (row ? row.topPadding : 0)

    SectionLabel {
        id: label
        y: root.row ? root.row.topPadding : 0
        width: root.width
        glassSea: root.list ? root.list.glassSea : false
        inset: 12
        title: root.row ? root.row.title : ""
        trailing: root.row ? root.row.count : ""
    }
}

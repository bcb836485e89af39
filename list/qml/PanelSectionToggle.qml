import QtQuick
import Brenvix

// A quiet button across the list's width: show more or fewer, or the day's
// review.
Item {
    id: root
    property var row
    property Item list
    implicitHeight: button.implicitHeight + (row ? row.topPadding : 0)

    QuietButton {
        id: button
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.row ? root.row.topPadding : 0
        glassSea: root.list ? root.list.glassSea : false
        text: root.row ? root.row.button : ""
        symbol: root.row ? root.row.symbol : ""
        help: root.row ? root.row.help : ""
        enabled: root.row ? root.row.buttonEnabled : false
        onClicked: root.list.sections.press(root.row.key)
    }
}

import QtQuick
import Brenvix

// A folding section under the to-do list: a divider, the header button with
// its turning chevron, and the rows while open (they fade in and out).
Column {
    id: root
    property string header
    property string help
    property bool open: false
    default property alias rows: body.data
    property alias rowSpacing: body.spacing
    signal toggle()

    Rectangle {
        x: 18
        width: root.width - 36
        height: 1
        color: Paper.rule
    }
    Item {
        width: root.width
        height: label.implicitHeight + 26
        Row {
            id: label
            x: 22
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph("chevron.right")
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font.pointSize: 9 * Theme.pointScale
                font.weight: Font.DemiBold
                rotation: root.open ? 90 : 0
                Behavior on rotation { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.header
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font.pointSize: 13 * Theme.pointScale
                font.weight: Font.DemiBold
            }
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.toggle()
        }
        TodoTip {
            shown: area.containsMouse
            delay: Theme.toolTipDelay
            text: root.help
        }
        Accessible.role: Accessible.Button
        Accessible.name: root.header
        Accessible.description: root.help
        Accessible.onPressAction: root.toggle()
    }
    // The rows fold open and shut in the list's motion, fading in and out;
    // they stay drawn until they have faded.
    Item {
        width: root.width
        height: root.open ? body.height + 10 : 0
        visible: opacity > 0
        clip: true
        opacity: root.open ? 1 : 0
        Behavior on height { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        Column {
            id: body
            x: 8
            width: parent.width - 16
        }
    }
}

import QtQuick
import Brenvix

// A mock desktop notification: the app's icon, a title row the page fills
// (with the time at its end) and the message under it, on a raised card.
Item {
    id: root
    property string message
    // The title row's content and the time at its end, given by the page.
    property alias title: titleSlot.data
    property alias time: timeSlot.data

    readonly property int padding: 13

    implicitHeight: Math.max(icon.height, body.implicitHeight) + 2 * padding

    // The card with its hairline edge and a soft shadow 6 below it.
    CardSurface {
        id: card
        anchors.fill: parent
        anchors.margins: -margin
        fill: Paper.panelOpaqueSurface
        radii: [16]
        border: Theme.hairline
        borderWidth: 1
        shadow: Qt.rgba(0, 0, 0, 0.18)
        shadowRadius: 14
        shadowY: 6
    }
    Rectangle {
        id: icon
        x: root.padding
        y: root.padding
        width: 38
        height: 38
        radius: 9
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0.18, 0.21, 0.39, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.56, 0.37, 0.53, 1) }
        }
        BrenvixMark {
            anchors.fill: parent
            anchors.margins: 7
            color: Qt.rgba(0.97, 0.51, 0.29, 1)
        }
    }
    Column {
        id: body
        anchors.left: icon.right
        anchors.leftMargin: 11
        anchors.right: parent.right
        anchors.rightMargin: root.padding
        y: root.padding
        spacing: 3
        Item {
            width: parent.width
            height: Math.max(titleSlot.childrenRect.height, timeSlot.childrenRect.height)
            Item {
                id: titleSlot
                anchors.verticalCenter: parent.verticalCenter
                width: childrenRect.width
                height: childrenRect.height
            }
            Item {
                id: timeSlot
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: childrenRect.width
                height: childrenRect.height
            }
        }
        Text {
            width: parent.width
            text: root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.secondary
            font.pointSize: 12.5 * Theme.pointScale
        }
    }
}

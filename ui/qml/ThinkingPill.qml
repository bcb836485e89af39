import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// Work in progress: a small spinner and a text on a capsule with a sea to
// seaglass outline and a soft shadow; read out as one element.
Item {
    id: root

    property string text

    implicitWidth: row.implicitWidth + 22
    implicitHeight: row.implicitHeight + 10
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    // The shadow: black at 8%, 2 down.
    Rectangle {
        x: 0
        y: 2
        width: parent.width
        height: parent.height
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.08)
    }
    // The outline's gradient, left to right, under the capsule's fill.
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Paper.paperAliasColorA }
            GradientStop { position: 1; color: Paper.seaglass }
        }
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: height / 2
        color: Paper.panelOpaqueSurface
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Accessible.ignored: true
        C.BusyIndicator {
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 14
            implicitHeight: 14
            padding: 0
            running: root.visible
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            color: Theme.primary
            font.pointSize: 11.5 * Theme.pointScale
            font.weight: Font.Medium
        }
    }
}

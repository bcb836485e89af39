import QtQuick
import Brenvix

// The round check box of a to-do: a ring, and when checked a green disc with
// a white mark that grow from small. The hit area reaches 6 beyond the face.
// `inert` lets clicks and hover through (the done row's check). The box has
// no motion of its own: it turns in the motion it is given.
Item {
    id: root
    property bool checked: false
    property bool inert: false
    property int motionDuration: 150
    property int motionEasing: Easing.InOutQuad
    signal clicked()

    width: 22
    height: 22
    readonly property bool hovering: !inert && hit.containsMouse

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 1.5
        border.color: root.hovering ? Paper.sea : Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, Paper.inkSoft.a * 0.55)
        opacity: root.checked ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: root.motionDuration; easing.type: root.motionEasing } }
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Paper.kelp
        scale: root.checked ? 1 : 0.2
        opacity: root.checked ? 1 : 0
        Behavior on scale { NumberAnimation { duration: root.motionDuration; easing.type: root.motionEasing } }
        Behavior on opacity { NumberAnimation { duration: root.motionDuration; easing.type: root.motionEasing } }
    }
    Text {
        anchors.centerIn: parent
        text: Kit.glyph("checkmark")
        textFormat: Text.PlainText
        color: Theme.cardSurface
        font.pointSize: 10.5 * Theme.pointScale
        font.weight: Font.Bold
        scale: root.checked ? 1 : 0.4
        opacity: root.checked ? 1 : 0
        Behavior on scale { NumberAnimation { duration: root.motionDuration; easing.type: root.motionEasing } }
        Behavior on opacity { NumberAnimation { duration: root.motionDuration; easing.type: root.motionEasing } }
    }
    MouseArea {
        id: hit
        anchors.fill: parent
        anchors.margins: -6
        enabled: !root.inert
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
    TodoTip {
        shown: root.hovering
        delay: Theme.toolTipDelay
        text: root.checked ? TodoWords.done : TodoWords.doneHelp
    }
    Accessible.role: Accessible.CheckBox
    Accessible.name: root.checked ? TodoWords.done : TodoWords.markDone
    Accessible.ignored: root.inert
}

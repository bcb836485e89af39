import QtQuick
import Brenvix

// Three dots while an answer has no text yet: the light moves on every
// 0.4 s; with reduce motion all three stand still at equal strength.
Row {
    id: root

    property string spokenName
    property int lit: 0
    readonly property bool still: Appearance.reduceMotion

    spacing: 4
    height: ChatLook.dotsHeight
    Accessible.role: Accessible.Indicator
    Accessible.name: spokenName

    Timer {
        interval: ChatLook.dotStepMs
        repeat: true
        running: !root.still && root.visible
        onTriggered: root.lit = (root.lit + 1) % 3
    }
    Repeater {
        model: 3
        delegate: Rectangle {
            required property int index
            anchors.verticalCenter: parent.verticalCenter
            width: ChatLook.dot
            height: ChatLook.dot
            radius: width / 2
            color: Paper.inkSoft
            opacity: root.still || index === root.lit ? ChatLook.dotLit : ChatLook.dotDim
        }
    }
}

import QtQuick
import Brenvix

// A key cap: the key's name in a thin rounded outline; not read out.
Rectangle {
    id: root

    property string key
    // The cap's colours: the kit's unless a view that draws in a look of its
    // own gives them.
    property color ink: look.ink
    property color stroke: look.stroke

    implicitWidth: label.implicitWidth + 2 * look.paddingX
    implicitHeight: label.implicitHeight + 2 * look.paddingY
    radius: 4
    color: "transparent"
    border.color: root.stroke
    border.width: look.strokeWidth
    Accessible.ignored: true

    KitLook {
        id: look
        style: KitLook.KeyHint
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: root.key
        textFormat: Text.PlainText
        color: root.ink
        font.pointSize: 10 * Theme.pointScale
        font.weight: Font.Medium
    }
}

import QtQuick
import Brenvix

// A key cap: the key's name in a thin rounded outline; not read out.
Rectangle {
    id: root

    property string key

    implicitWidth: label.implicitWidth + 2 * look.paddingX
    implicitHeight: label.implicitHeight + 2 * look.paddingY
    radius: 4
    color: "transparent"
    border.color: look.stroke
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
        color: look.ink
        font.pointSize: 10 * Theme.pointScale
        font.weight: Font.Medium
    }
}

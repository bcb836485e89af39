import QtQuick
import Brenvix

// A short word on a capsule: secondary text on a faint wash, or the tint's
// wash with its ink (the two pale named colours write in deeper ones).
Rectangle {
    id: root

    property string text
    property var tint

    implicitWidth: label.implicitWidth + 2 * look.paddingX
    implicitHeight: label.implicitHeight + 2 * look.paddingY
    radius: height / 2
    color: look.fill

    KitLook {
        id: look
        style: KitLook.Chip
        tint: root.tint
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        color: look.ink
        font.pointSize: Theme.tinySize * Theme.pointScale
        font.weight: Font.Medium
    }
}

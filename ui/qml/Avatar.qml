import QtQuick
import Brenvix

// A person as a circle in the tint of their name, with their initials (or a
// symbol) and, over it, their photo once it has come (https only, loaded in
// the background). Not read out.
Item {
    id: root

    property string name
    property string symbol
    property real size: 28
    property string photo

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Paper.avatarFill(root.name, Paper.dark)
    }
    Text {
        anchors.centerIn: parent
        text: root.symbol !== "" ? Kit.glyph(root.symbol) : Kit.avatarText(root.name)
        textFormat: Text.PlainText
        color: Paper.avatarInk(root.name, Paper.dark)
        font.pointSize: Math.max(1, root.size * (root.symbol !== "" ? 0.42 : 0.38)) * Theme.pointScale
        font.weight: Font.DemiBold
    }
    AvatarPhoto {
        anchors.fill: parent
        source: root.photo
    }
}

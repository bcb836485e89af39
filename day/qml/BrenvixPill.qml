import QtQuick
import Brenvix

// A small capsule with the wave mark before its words, on a faint seaglass
// fill.
Item {
    id: root
    property string text
    // bookPiecesLayout.
    required property var size

    implicitWidth: label.implicitWidth + 2 * size.pillPadX
    implicitHeight: label.implicitHeight + 2 * size.pillPadY
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(Paper.seaglass.r, Paper.seaglass.g, Paper.seaglass.b, root.size.pillFill)
    }
    Row {
        id: label
        anchors.centerIn: parent
        spacing: root.size.pillSpacing
        Text {
            text: Kit.glyph("water.waves")
            color: Paper.kelp
            font: Theme.glassFont(root.size.textType, Font.DemiBold, -1, Theme.typeSize)
        }
        Text {
            text: root.text
            textFormat: Text.PlainText
            color: Paper.kelp
            font: Theme.glassFont(root.size.textType, Font.DemiBold, -1, Theme.typeSize)
        }
    }
}

import QtQuick
import Brenvix

// A key's name on a soft key-shaped cap, with a small chevron after it.
Rectangle {
    id: root
    property string label
    implicitWidth: row.implicitWidth + 24
    implicitHeight: 32
    radius: 8
    color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.16)
    border.width: 1
    border.color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.28)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            color: Paper.ink
            font.pointSize: 15 * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Kit.glyph("chevron.down")
            textFormat: Text.PlainText
            color: Paper.inkSoft
            font.pointSize: 9 * Theme.pointScale
            font.bold: true
        }
    }
}

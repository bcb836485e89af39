import QtQuick
import Brenvix

// Where something comes from: a symbol, and the source's name (with a
// detail after a middle dot) when there is one, on a faint capsule.
Rectangle {
    id: root

    property string symbol
    property string name
    property string detail
    property var ink

    readonly property bool showsName: name !== ""

    implicitWidth: row.implicitWidth + 2 * look.paddingX
    implicitHeight: row.implicitHeight + 2 * look.paddingY
    radius: height / 2
    color: look.fill

    KitLook {
        id: look
        style: KitLook.SourceTag
        tint: root.ink
        showsName: root.showsName
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 3
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Kit.glyph(root.symbol)
            textFormat: Text.PlainText
            color: look.ink
            font.pointSize: 9 * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Text {
            visible: root.showsName
            anchors.verticalCenter: parent.verticalCenter
            text: root.detail !== "" ? root.name + " · " + root.detail : root.name
            textFormat: Text.PlainText
            maximumLineCount: 1
            color: look.ink
            font.pointSize: 10.5 * Theme.pointScale
            font.weight: Font.Medium
        }
    }
}

import QtQuick
import Brenvix

// A connection's mark in a 28-point frame: its logo fitted into 20 points
// (a template logo in the ink colour), or else its symbol in its tint. Not
// read out.
Item {
    id: root
    property string symbol
    property string logoAsset
    property bool logoInk: false
    property color tint: Theme.secondary

    // The sizes, from the row's look.
    required property AccountRowLook look

    implicitWidth: root.look.markFrame
    implicitHeight: root.look.markFrame
    Accessible.ignored: true

    SourceLogo {
        anchors.centerIn: parent
        visible: root.logoAsset !== ""
        size: root.look.logoSize
        asset: root.logoAsset
        ink: root.logoInk
        color: Theme.primary
    }
    Text {
        anchors.centerIn: parent
        visible: root.logoAsset === ""
        text: Kit.glyph(root.symbol)
        textFormat: Text.PlainText
        color: root.tint
        font.pointSize: root.look.symbolSize * Theme.pointScale
        font.weight: Font.Medium
    }
}

import QtQuick
import Brenvix

// A label whose icon is a small mint mark before its title.
Row {
    id: root
    required property PageLookView look
    property string symbol
    property string title
    spacing: look.markGap
    Accessible.role: Accessible.StaticText
    Accessible.name: title

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: Kit.glyph(root.symbol)
        textFormat: Text.PlainText
        color: root.look.mint
        font.pointSize: root.look.markSize * Theme.pointScale
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        color: Paper.ink
        font.pointSize: root.look.rowTextSize * Theme.pointScale
    }
}

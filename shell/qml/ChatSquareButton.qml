import QtQuick
import QtQuick.Templates as T
import Brenvix

// A square glass button with the chat symbol; its help is the tooltip and
// the spoken name.
T.AbstractButton {
    id: root

    required property var looks
    property string help

    hoverEnabled: true
    implicitWidth: looks.square
    implicitHeight: looks.square
    padding: 0
    Accessible.name: help
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    KitToolTip {
        text: root.help
        shown: root.hovered
    }
    background: GlassSurface {
        kind: GlassSurface.Card
        radius: root.looks.squareRadius
    }
    contentItem: Text {
        text: Kit.glyph("text.bubble")
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: root.hovered ? Paper.ink : Paper.inkSoft
        font.pointSize: root.looks.squareSymbol * Theme.pointScale
        font.weight: Font.DemiBold
    }
}

import QtQuick
import QtQuick.Templates as T
import Brenvix

// The small close glyph of a card, in the card's soft ink; what closing
// does is the card's own action.
//   CardCloseButton { help: "Close"; ink: ...; onClicked: ... }
T.AbstractButton {
    id: root
    property string help
    property color ink: "#ffffff"

    implicitWidth: glyph.implicitWidth + 8
    implicitHeight: glyph.implicitHeight + 8
    hoverEnabled: true
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    Accessible.name: help

    contentItem: Text {
        id: glyph
        text: Kit.glyph("xmark")
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: root.ink
        opacity: root.hovered ? 1 : 0.75
        font.pointSize: 10 * Theme.pointScale
        font.weight: Font.DemiBold
    }
}

import QtQuick
import Brenvix

// One quiet line across the list's width, with an optional symbol.
Item {
    id: root
    property var row
    property Item list
    implicitHeight: words.implicitHeight + (row ? row.topPadding : 0)

    Text {
        id: words
        y: root.row ? root.row.topPadding : 0
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: !root.row ? "" : root.row.symbol !== "" ? Kit.glyph(root.row.symbol) + "  " + root.row.title
                                                       : root.row.title
        textFormat: Text.PlainText
        color: Theme.inkSecondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
}

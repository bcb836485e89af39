import QtQuick
import Brenvix

// One line of the ready page's summary: a symbol in its colour and the
// sentence, wrapping as far as it needs.
Item {
    id: root

    property string symbol
    // The colour's role: "sea", "dusk" or "seaglass".
    property string tint
    property string text
    property bool compact: true
    // The layout numbers: symbolWidth, gap, padding, compactPadding. The
    // symbol and the sentence follow the desktop's text size.
    property var metrics: ({})

    implicitHeight: Math.max(symbolText.implicitHeight, sentence.implicitHeight)
                    + 2 * (compact ? metrics.compactPadding : metrics.padding)

    Text {
        id: symbolText
        width: root.metrics.symbolWidth
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: Kit.glyph(root.symbol)
        textFormat: Text.PlainText
        // The named colours in their inks for the look: the pale seaglass
        // takes the deeper kelp by day, so the symbol reads on the wash.
        color: root.tint === "dusk" ? Paper.duskInk
             : root.tint === "seaglass" ? Paper.seaglassInk : Paper.sea
        font.pointSize: Theme.textSize(Theme.Body, Theme.typeSize) * Theme.pointScale
        font.weight: Font.DemiBold
    }
    Text {
        id: sentence
        anchors.left: symbolText.right
        anchors.leftMargin: root.metrics.gap
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Paper.ink
        font.pointSize: Theme.textSize(root.compact ? Theme.Row : Theme.Body, Theme.typeSize) * Theme.pointScale
    }
}

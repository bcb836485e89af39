import QtQuick
import Brenvix

// A button's label: an optional symbol, the title on one line at its full
// width, and an optional keyboard hint that is not read out.
Row {
    id: root

    property string title
    property string shortcut
    property string symbol
    property color color: Theme.primary
    // The symbol's colour when it differs from the title's.
    property color symbolColor: color
    property real size: 12.5
    property int weight: Font.DemiBold

    spacing: 6
    // The title's baseline, so that a row of text can stand on it.
    baselineOffset: titleText.y + titleText.baselineOffset

    Text {
        visible: root.symbol !== ""
        anchors.verticalCenter: parent.verticalCenter
        text: Kit.glyph(root.symbol)
        textFormat: Text.PlainText
        color: root.symbolColor
        font.pointSize: root.size * Theme.pointScale
    }
    Text {
        id: titleText
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        maximumLineCount: 1
        color: root.color
        font.pointSize: root.size * Theme.pointScale
        font.weight: root.weight
    }
    Text {
        visible: root.shortcut !== ""
        anchors.verticalCenter: parent.verticalCenter
        text: root.shortcut
        textFormat: Text.PlainText
        // Off, the label is already thinned: the hint takes it whole.
        opacity: enabled ? 0.85 : 1
        color: root.color
        font.pointSize: 10.5 * Theme.pointScale
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
}

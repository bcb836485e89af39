import QtQuick
import Brenvix

// The line of a day's numbers ("4 came in · 2 sent"), wrapping as it needs.
Text {
    id: root
    // bookBesideLayout.
    required property var size

    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: Paper.inkSoft
    font: Theme.glassFont(size.numbersType, -1, -1, Theme.typeSize)
}

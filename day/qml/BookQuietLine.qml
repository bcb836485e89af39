import QtQuick
import Brenvix

// The note shown where a section of the book has nothing to show.
Item {
    id: root
    property string text
    // bookBesideLayout.
    required property var size

    implicitWidth: line.implicitWidth
    implicitHeight: line.implicitHeight + 2 * size.quietPadY

    Text {
        id: line
        y: root.size.quietPadY
        width: root.width
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Paper.inkSoft
        font: Theme.glassFont(root.size.quietType, -1, -1, Theme.typeSize)
    }
}

import QtQuick
import Brenvix

// The heading of a section of the day book: the title in semibold, then the
// trailing words when there are any, both in soft ink.
Row {
    id: root
    property string title
    property string trailing
    // bookPiecesLayout.
    required property var size

    spacing: size.headingSpacing
    Accessible.role: Accessible.Heading
    Accessible.name: trailing === "" ? title : title + " " + trailing

    Text {
        text: root.title
        textFormat: Text.PlainText
        color: Paper.inkSoft
        font: Theme.glassFont(root.size.textType, Font.DemiBold, -1, Theme.typeSize)
    }
    Text {
        visible: root.trailing !== ""
        text: root.trailing
        textFormat: Text.PlainText
        color: Paper.inkSoft
        font: Theme.glassFont(root.size.textType, -1, -1, Theme.typeSize)
    }
}

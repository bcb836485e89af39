import QtQuick
import Brenvix

// One stat of a review card: the number over its label, both at the leading
// edge. The label stays on one line, shrinking to the layout's share of its
// size before it is cut.
Column {
    id: root

    property string number
    property string label
    // The review cards' layout (reviewCardLayout).
    required property var size

    spacing: size.statGap
    Accessible.role: Accessible.StaticText
    Accessible.name: number + " " + label

    Text {
        objectName: "reviewStatNumber"
        width: root.width
        text: root.number
        textFormat: Text.PlainText
        color: Theme.primary
        font.pointSize: root.size.statNumberSize * Theme.pointScale
        font.weight: Font.DemiBold
    }
    Text {
        objectName: "reviewStatLabel"
        width: root.width
        text: root.label
        textFormat: Text.PlainText
        color: Theme.secondary
        font.pointSize: root.size.captionSize * Theme.pointScale
        fontSizeMode: Text.HorizontalFit
        // Whole points only: the nearest at or above the share.
        minimumPointSize: Math.ceil(root.size.captionSize * root.size.statLabelShrink * Theme.pointScale)
        maximumLineCount: 1
        elide: Text.ElideRight
    }
}

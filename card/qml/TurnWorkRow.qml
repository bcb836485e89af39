import QtQuick
import Brenvix

// What a coding agent did in the turn that ended: a caption, then one line
// each of a label and its words. Shown only while the card has work to tell.
Column {
    id: root

    property LoopCardView card: null

    TurnWorkRowView {
        id: work
        card: root.card
    }

    visible: work.lines.length > 0
    spacing: work.lineSpacing
    Accessible.role: Accessible.StaticText
    Accessible.name: work.accessibleName

    Text {
        width: root.width
        text: work.heading
        textFormat: Text.PlainText
        color: Theme.inkSecondary
        font.pointSize: Theme.captionSize * Theme.pointScale
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
    Repeater {
        model: work.lines
        Row {
            id: line
            required property var modelData
            width: root.width
            spacing: work.columnSpacing
            Text {
                width: work.labelWidth
                text: line.modelData.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.inkSecondary
                font.pointSize: Theme.captionSize * Theme.pointScale
                Accessible.ignored: true
            }
            Text {
                width: line.width - work.labelWidth - line.spacing
                text: line.modelData.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: line.modelData.failure ? Paper.coral : Theme.primary
                font.pointSize: Theme.captionSize * Theme.pointScale
                Accessible.ignored: true
            }
        }
    }
}

import QtQuick
import Brenvix

// The people the user will see: "Today" in sea and "Tomorrow" in dusk, each
// with one line per meeting (its time, the names, then the title in soft
// ink). A day without people is left out.
Column {
    id: root
    // The list (BookSeeingListModel).
    required property var seeing
    readonly property var size: seeing.layout

    spacing: size.groupSpacing

    Repeater {
        model: root.seeing.groups
        delegate: Column {
            id: group
            required property var modelData
            required property int index
            width: root.width
            spacing: root.size.rowSpacing
            Text {
                text: group.modelData.heading
                textFormat: Text.PlainText
                color: group.modelData.tomorrow ? Paper.duskInk : Paper.sea
                font: Theme.font(root.size.headingFont)
                Accessible.role: Accessible.Heading
            }
            Repeater {
                model: group.modelData.rows
                delegate: Row {
                    id: line
                    required property var modelData
                    required property int index
                    width: group.width
                    spacing: root.size.timeGap
                    Text {
                        width: root.size.timeWidth
                        horizontalAlignment: Text.AlignRight
                        text: line.modelData.time
                        textFormat: Text.PlainText
                        color: Paper.inkSoft
                        font: Theme.font(root.size.captionFont)
                        // On the first line of the names.
                        y: names.baselineOffset - baselineOffset
                    }
                    Text {
                        id: names
                        width: line.width - root.size.timeWidth - line.spacing
                        textFormat: Text.StyledText
                        // The names, then "· " and the title in soft ink, escaped.
                        text: root.seeing.lineText(group.index, line.index, Paper.inkSoft)
                        color: Paper.ink
                        font: Theme.font(root.size.bodyFont)
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}

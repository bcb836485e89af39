import QtQuick
import Brenvix

// A meeting of a day timeline: its title, stronger for the current or next
// meeting, and the chips of the open items tied to it, side by side when
// they fit and one above the other when not.
TimelineRowFrame {
    id: root

    marker: row.isNext ? "next" : "meeting"
    timeColor: row.isNext ? Theme.primary : Theme.secondary

    Column {
        id: content
        width: parent.width
        spacing: root.size.contentGap
        Text {
            width: Math.min(implicitWidth, content.width)
            text: root.row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.primary
            font.pointSize: root.size.titleSize * Theme.pointScale
            font.weight: root.row.isNext ? Font.DemiBold : Font.Medium
        }
        Grid {
            id: chips
            visible: root.row.chips.length > 0
            readonly property real together: {
                let w = 0
                for (let i = 0; i < sizer.count; ++i)
                    w += sizer.itemAt(i) ? sizer.itemAt(i).implicitWidth : 0
                return w + Math.max(0, sizer.count - 1) * root.size.chipGap
            }
            columns: together <= content.width ? Math.max(1, root.row.chips.length) : 1
            spacing: root.size.chipGap
            Repeater {
                id: sizer
                model: root.row.chips
                Chip {
                    required property var modelData
                    width: Math.min(implicitWidth, content.width)
                    text: modelData.text
                    tint: modelData.dusk ? Paper.dusk : Paper.sea
                }
            }
        }
    }
}

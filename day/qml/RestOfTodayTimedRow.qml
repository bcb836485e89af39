import QtQuick
import Brenvix

// A meeting, a held time or a busy block of the rest-of-today strip: its
// start, the rail with its marker, the title (stronger for the next
// meeting) and, for a meeting, one line of the open items tied to it.
// Still missing: the day plan card's own meeting, held and block rows
// (chips side by side, the held chip, the block's length); until they are
// built the strip draws these rows in this plain form.
Item {
    id: root

    property var row
    readonly property var size: row.layout

    implicitHeight: Math.max(timeText.implicitHeight, content.implicitHeight + row.gapBelow)
    Accessible.role: Accessible.StaticText
    Accessible.name: row.spoken

    Text {
        id: timeText
        width: root.size.timeColumn
        horizontalAlignment: Text.AlignRight
        text: root.row.time
        textFormat: Text.PlainText
        color: root.row.isNext ? Theme.primary : Theme.inkSecondary
        font.pointSize: root.size.timeSize * Theme.pointScale
        Accessible.ignored: true
    }

    Item {
        id: rail
        x: root.size.timeColumn + root.size.columnGap
        width: root.size.rail
        height: root.height
        Rectangle {
            id: marker
            anchors.horizontalCenter: parent.horizontalCenter
            y: (timeText.implicitHeight - height) / 2
            width: root.size.ring
            height: width
            radius: root.row.kind === "meeting" ? width / 2 : 2
            color: root.row.kind === "block" ? "transparent"
                 : root.row.isNext ? Paper.sea
                 : Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.size.ringOpacity)
            border.width: root.row.kind === "block" ? root.size.ringBorder : 0
            border.color: Theme.inkSecondary
        }
        Rectangle {
            visible: root.row.line
            anchors.horizontalCenter: parent.horizontalCenter
            y: marker.y + marker.height
            width: root.size.line
            height: Math.max(0, parent.height - y)
            color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.size.lineOpacity)
        }
    }

    Column {
        id: content
        x: rail.x + rail.width + root.size.columnGap
        width: Math.max(0, root.width - x)
        spacing: root.size.partGap
        Text {
            width: Math.min(implicitWidth, content.width)
            text: root.row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: root.row.kind === "block" ? Theme.secondary : Theme.primary
            font.pointSize: root.size.titleSize * Theme.pointScale
            font.weight: root.row.isNext ? Font.DemiBold : Font.Medium
            Accessible.ignored: true
        }
        Text {
            visible: root.row.items !== ""
            width: content.width
            text: root.row.items
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Paper.kelp
            font.pointSize: Theme.font(0).pointSize * Theme.pointScale
            Accessible.ignored: true
        }
    }
}

import QtQuick
import Brenvix

// The activity entries of a page: one row each, 2 points apart; a press
// opens an entry (closing the one open before) or closes it.
Column {
    id: root
    // The entries (BookEntriesModel).
    required property var entries
    readonly property var size: entries.layout

    spacing: size.rowSpacing

    Repeater {
        model: root.entries.rows
        delegate: Item {
            id: entry
            required property var modelData
            x: -root.size.outset
            width: root.width + 2 * root.size.outset
            implicitHeight: body.implicitHeight + 2 * root.size.padY
            Accessible.role: Accessible.Button
            Accessible.name: modelData.line + " " + modelData.moment

            Rectangle {
                anchors.fill: parent
                radius: root.size.radius
                color: hover.hovered || entry.modelData.expanded ? Theme.subtleFill : "transparent"
            }
            Column {
                id: body
                x: root.size.outset
                y: root.size.padY
                width: parent.width - 2 * root.size.outset
                Item {
                    width: parent.width
                    implicitHeight: line.implicitHeight
                    Text {
                        id: line
                        width: parent.width - moment.implicitWidth - root.size.gap
                        text: entry.modelData.line
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Paper.ink
                        font.pointSize: root.size.lineSize * Theme.pointScale
                    }
                    Text {
                        id: moment
                        anchors.right: parent.right
                        anchors.baseline: line.baseline
                        text: entry.modelData.moment
                        textFormat: Text.PlainText
                        color: Paper.inkSoft
                        font.pointSize: root.size.momentSize * Theme.pointScale
                    }
                }
                Text {
                    visible: entry.modelData.expanded && entry.modelData.detail !== ""
                    width: parent.width
                    text: entry.modelData.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Paper.inkSoft
                    font.pointSize: root.size.momentSize * Theme.pointScale
                }
            }
            HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: root.entries.toggle(entry.modelData.id) }
        }
    }
}

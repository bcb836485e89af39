import QtQuick
import Brenvix

// One activity entry of the day book: its line and time, and, while
// opened, what it was about. A press asks to open or close it.
Item {
    id: root
    // entryRow: {id, line, moment, expanded, highlighted, detail}.
    required property var entry
    // BookEntriesModel.layout.
    required property var size
    signal toggled(string id)

    objectName: "bookEntryRow"

    x: -size.outset
    implicitHeight: body.implicitHeight + 2 * size.padY
    Accessible.role: Accessible.Button
    Accessible.name: entry.line + " " + entry.moment

    Rectangle {
        anchors.fill: parent
        radius: root.size.radius
        color: hover.hovered || root.entry.expanded || root.entry.highlighted ? Theme.subtleFill : "transparent"
        border.width: root.entry.highlighted ? 1 : 0
        border.color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.5)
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
                text: root.entry.line
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Paper.ink
                font.pointSize: root.size.lineSize * Theme.pointScale
            }
            Text {
                id: moment
                anchors.right: parent.right
                anchors.baseline: line.baseline
                text: root.entry.moment
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font.pointSize: root.size.momentSize * Theme.pointScale
            }
        }
        Text {
            visible: root.entry.expanded && root.entry.detail !== ""
            width: parent.width
            text: root.entry.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.inkSoft
            font.pointSize: root.size.momentSize * Theme.pointScale
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.toggled(root.entry.id) }
}

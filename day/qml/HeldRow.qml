import QtQuick
import QtQuick.Templates as T
import Brenvix

// Time held on the calendar for a card: its title and "Held · 30 min" (or
// the length alone for an event), opening the card it serves when that
// card is still on the list.
TimelineRowFrame {
    id: root

    signal open()

    marker: "held"

    Column {
        width: parent.width
        spacing: root.size.contentGap
        Text {
            width: Math.min(implicitWidth, parent.width)
            text: root.row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.primary
            font.pointSize: root.size.titleSize * Theme.pointScale
            font.weight: Font.Medium
        }
        Chip {
            text: root.row.heldChip
            tint: root.row.heldTinted ? Paper.sea : undefined
        }
    }
    T.AbstractButton {
        objectName: "heldOpen"
        anchors.fill: parent
        visible: root.row.opens
        hoverEnabled: true
        Accessible.name: root.row.spoken
        Accessible.description: root.row.help
        T.ToolTip.visible: hovered
        T.ToolTip.text: root.row.help
        T.ToolTip.delay: Theme.toolTipDelay
        background: null
        onClicked: root.open()
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
}

import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// Why the item is on the list and what to look at before acting: the
// reasons line and the "Look first" line in the new look, the chip row (the
// widest of all chips, the first three, the first one that fits) in the
// classic look.
Column {
    id: root

    required property LoopCardView card

    spacing: 3
    visible: card.classicLook ? card.chips.length > 0
                                : card.reasonsLine !== "" || card.lookFirstLine !== ""

    Text {
        visible: !root.card.classicLook && text !== ""
        width: parent.width
        text: root.card.reasonsLine
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.inkSecondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    Row {
        visible: !root.card.classicLook && root.card.lookFirstLine !== ""
        width: parent.width
        spacing: 4
        Text {
            id: eye
            text: Kit.glyph("eye")
            textFormat: Text.PlainText
            color: Paper.coral
            font.pointSize: Theme.captionSize * Theme.pointScale
            Accessible.ignored: true
        }
        Text {
            width: parent.width - eye.width - 4
            text: root.card.lookFirstLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.coral
            font.pointSize: Theme.captionSize * Theme.pointScale
            HoverHandler { id: lookHover }
            C.ToolTip.visible: lookHover.hovered
            C.ToolTip.text: root.card.lookFirstHelp
            C.ToolTip.delay: Theme.toolTipDelay
        }
    }
    Item {
        id: chipRow
        visible: root.card.classicLook
        width: parent.width
        height: shown.implicitHeight
        readonly property var all: root.card.chips
        // The widest of: all chips, the first three, the first.
        readonly property int count: allRow.implicitWidth <= width ? all.length
                                   : threeRow.implicitWidth <= width ? Math.min(3, all.length) : Math.min(1, all.length)
        Row {
            id: shown
            spacing: 5
            Repeater {
                model: chipRow.all.slice(0, chipRow.count)
                Chip {
                    required property var modelData
                    text: modelData.text
                    tint: modelData.tint ? Paper[modelData.tint] : undefined
                }
            }
        }
        Row {
            id: allRow
            visible: false
            spacing: 5
            Repeater {
                model: chipRow.all
                Chip { required property var modelData; text: modelData.text; tint: modelData.tint ? Paper[modelData.tint] : undefined }
            }
        }
        Row {
            id: threeRow
            visible: false
            spacing: 5
            Repeater {
                model: chipRow.all.slice(0, 3)
                Chip { required property var modelData; text: modelData.text; tint: modelData.tint ? Paper[modelData.tint] : undefined }
            }
        }
    }
}

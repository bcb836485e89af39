import QtQuick
import QtQuick.Templates as T
import Brenvix

// A busy block on the calendar: its title and length, quiet.
TimelineRowFrame {
    id: root

    marker: "block"
    timeWeight: Font.Normal
    timeColor: Theme.inkSecondary

    Row {
        width: parent.width
        spacing: root.size.blockGap
        Text {
            id: title
            width: Math.min(implicitWidth, parent.width - length.implicitWidth - parent.spacing)
            text: root.row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.secondary
            font.pointSize: root.size.titleSize * Theme.pointScale
        }
        Text {
            id: length
            anchors.baseline: title.baseline
            text: root.row.length
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
    HoverHandler { id: hover }
    T.ToolTip.visible: hover.hovered
    T.ToolTip.text: root.row.help
    T.ToolTip.delay: Theme.toolTipDelay
}

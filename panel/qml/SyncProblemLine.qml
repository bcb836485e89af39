import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// Why the list is not syncing with the phone, on one caption line cut with
// an ellipsis (the reason shows on hover), and "Retry". Nothing while the
// sync is well.
Item {
    id: root
    required property SyncProblemLineModel line

    visible: line.shown
    implicitWidth: line.shown ? row.implicitWidth : 0
    implicitHeight: line.shown ? row.implicitHeight : 0

    Row {
        id: row
        width: root.width
        spacing: root.line.spacing

        Text {
            id: words
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, row.width - retry.width - row.spacing))
            text: root.line.text
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: Paper.duskInk
            font.pointSize: Theme.captionSize * Theme.pointScale

            HoverHandler { id: wordsHover }
            // The reason may quote what the service answered: plain text.
            C.ToolTip {
                id: tip
                visible: wordsHover.hovered
                text: root.line.help
                delay: Theme.toolTipDelay
                contentItem: Text {
                    text: tip.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: tip.font
                    color: tip.palette.toolTipText
                }
            }
        }
        LinkButton {
            id: retry
            anchors.verticalCenter: parent.verticalCenter
            text: root.line.retryTitle
            help: root.line.retryHelp
            onClicked: root.line.retry()
        }
    }
}

import QtQuick
import Brenvix

// The card that says a newer Brenvix is ready: an arrow, the version's
// line and a line on what updating takes (wrapping as it needs), and the
// Update button. It fades in and out as a version becomes ready or goes.
//   UpdateNotice { notice: <UpdateNoticeModel> }
Item {
    id: root
    property UpdateNoticeModel notice: null
    readonly property var look: notice ? notice.look : ({})
    readonly property bool shown: notice !== null && notice.shown

    implicitHeight: shown ? card.height : 0
    visible: opacity > 0
    enabled: shown
    opacity: shown ? 1 : 0
    Behavior on opacity { PanelAnimation {} }

    Rectangle {
        id: card
        width: root.width
        height: row.height + 2 * (root.look.padding || 0)
        radius: root.look.radius || 0
        color: Qt.alpha(Paper.sea, root.look.fillOpacity || 0)
        border.width: root.look.border || 0
        border.color: Qt.alpha(Paper.sea, root.look.borderOpacity || 0)
        Accessible.role: Accessible.Grouping

        Row {
            id: row
            x: root.look.padding || 0
            y: root.look.padding || 0
            width: card.width - 2 * x
            spacing: root.look.spacing || 0

            Text {
                id: arrow
                anchors.verticalCenter: parent.verticalCenter
                text: root.notice ? Kit.glyph(root.notice.symbol) : ""
                textFormat: Text.PlainText
                color: Paper.sea
                font.pointSize: Theme.font(root.look.titleFont || Theme.CaptionFont).pointSize
                Accessible.ignored: true
            }
            Column {
                id: words
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - arrow.width - update.width - 2 * row.spacing - (root.look.gap || 0)
                spacing: root.look.textSpacing || 0
                Text {
                    width: parent.width
                    text: root.notice ? root.notice.title : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Paper.ink
                    font.pointSize: Theme.font(root.look.titleFont || Theme.CaptionFont).pointSize
                    font.weight: Theme.font(root.look.titleFont || Theme.CaptionFont).weight
                }
                Text {
                    width: parent.width
                    text: root.notice ? root.notice.detail : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.secondary
                    font.pointSize: Theme.font(root.look.detailFont || Theme.CaptionFont).pointSize
                    font.weight: Theme.font(root.look.detailFont || Theme.CaptionFont).weight
                }
            }
            Item {
                width: root.look.gap || 0
                height: 1
            }
            PrimaryButton {
                id: update
                anchors.verticalCenter: parent.verticalCenter
                text: root.notice ? root.notice.buttonTitle : ""
                help: root.notice ? root.notice.buttonHelp : ""
                tint: Paper.sea
                onClicked: root.notice.update()
            }
        }
    }
}

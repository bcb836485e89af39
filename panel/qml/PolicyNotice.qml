import QtQuick
import Brenvix

// The notice of the updated policy: what is new since the user agreed, how
// to turn search and chat off, and "Agree", "What changed" and "Not now",
// on a faint wash of the sea. It records that it came on screen.
//   PolicyNotice { notice: <PolicyNoticeModel>; width: ... }
Item {
    id: root

    required property PolicyNoticeModel notice
    readonly property var look: notice.look
    readonly property font lineFont: Theme.font(look.lineFont)

    implicitHeight: notice.shown ? card.height : 0
    visible: notice.shown
    onVisibleChanged: if (visible) notice.markShownOnScreen(Window.window)
    Component.onCompleted: if (visible) notice.markShownOnScreen(Window.window)
    Connections {
        target: root.Window.window
        function onVisibleChanged() { if (root.visible) root.notice.markShownOnScreen(root.Window.window) }
        function onActiveChanged() { if (root.visible) root.notice.markShownOnScreen(root.Window.window) }
    }

    Rectangle {
        id: card
        width: root.width
        height: column.implicitHeight + 2 * root.look.padding
        radius: root.look.radius
        color: Qt.alpha(Paper.sea, root.look.fillOpacity)
        border.width: root.look.border
        border.color: Qt.alpha(Paper.sea, root.look.borderOpacity)
        Accessible.role: Accessible.Grouping

        Column {
            id: column
            x: root.look.padding
            y: root.look.padding
            width: card.width - 2 * x
            spacing: root.look.spacing

            Row {
                width: parent.width
                spacing: root.look.labelSpacing
                Text {
                    id: mark
                    text: Kit.glyph(root.notice.symbol)
                    textFormat: Text.PlainText
                    color: Paper.sea
                    font: Theme.font(root.look.titleFont)
                    Accessible.ignored: true
                }
                Text {
                    width: parent.width - mark.width - parent.spacing
                    text: root.notice.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Paper.ink
                    font: Theme.font(root.look.titleFont)
                }
            }
            Repeater {
                model: root.notice.changes
                delegate: Text {
                    required property string modelData
                    width: column.width
                    text: modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.secondary
                    font: root.lineFont
                }
            }
            Text {
                visible: text !== ""
                width: column.width
                text: root.notice.searchLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.secondary
                font: root.lineFont
            }
            Text {
                width: column.width
                text: root.notice.agreeingLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.inkSecondary
                font: root.lineFont
            }
            Item {
                width: column.width
                height: Math.max(agree.implicitHeight, whatChanged.implicitHeight, notNow.implicitHeight)
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: root.look.buttonSpacing
                    PrimaryButton {
                        id: agree
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.notice.agreeTitle
                        help: root.notice.agreeHelp
                        tint: Paper.sea
                        onClicked: root.notice.agree()
                    }
                    QuietButton {
                        id: whatChanged
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.notice.whatChangedTitle
                        help: root.notice.whatChangedHelp
                        onClicked: root.notice.review()
                    }
                }
                QuietButton {
                    id: notNow
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.notice.notNowTitle
                    help: root.notice.notNowHelp
                    onClicked: root.notice.notNow()
                }
            }
        }
    }
}

import QtQuick
import Brenvix

// The agreement asked before a snapshot agent is sent anything: what it
// gets, then "Send to …" and the other agent instead.
Rectangle {
    id: root

    property ChatPaneModel pane

    implicitHeight: column.implicitHeight + 2 * ChatLook.cardPadding
    radius: ChatLook.cardRadius
    color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, ChatLook.cardWash)
    Accessible.role: Accessible.Grouping
    Accessible.name: pane ? pane.consentHeading : ""

    Column {
        id: column
        x: ChatLook.cardPadding
        y: ChatLook.cardPadding
        width: parent.width - 2 * ChatLook.cardPadding
        spacing: 8
        Text {
            width: parent.width
            text: root.pane ? root.pane.consentHeading : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.ink
            font.pointSize: Theme.textSize(ChatLook.titleType, Theme.typeSize) * Theme.pointScale
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            width: parent.width
            text: root.pane ? root.pane.consentText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.inkSoft
            font.pointSize: Theme.textSize(ChatLook.smallType, Theme.typeSize) * Theme.pointScale
        }
        Row {
            spacing: 6
            PrimaryButton {
                text: root.pane ? root.pane.consentAgree : ""
                help: root.pane ? root.pane.consentAgreeHelp : ""
                tint: Paper.sea
                onClicked: root.pane.agree()
            }
            QuietButton {
                text: root.pane ? root.pane.consentInstead : ""
                help: root.pane ? root.pane.consentInsteadHelp : ""
                tint: Paper.sea
                onClicked: root.pane.useInstead()
            }
        }
    }
}

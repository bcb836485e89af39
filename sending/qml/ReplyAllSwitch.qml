import QtQuick
import Brenvix

// The whole-reply choices under a reply: the introducer on Bcc or on the
// reply, and the sender only or everyone again. Nothing when the card offers
// no choice. Titles and tooltips come from the card's ReplyAllSwitchView.
Row {
    id: root

    required property ReplyAllSwitchView choices

    visible: choices.shown
    spacing: choices.spacing

    LinkButton {
        anchors.verticalCenter: parent.verticalCenter
        id: bccButton
        visible: root.choices.offersBcc
        titleSize: Theme.captionSize
        text: root.choices.bccTitle
        onClicked: root.choices.pressBcc()
        PlainToolTip {
            visible: bccButton.hovered
            text: root.choices.bccHelp
        }
    }
    LinkButton {
        anchors.verticalCenter: parent.verticalCenter
        id: replyAllButton
        titleSize: Theme.captionSize
        text: root.choices.replyAllTitle
        onClicked: root.choices.pressReplyAll()
        PlainToolTip {
            visible: replyAllButton.hovered
            text: root.choices.replyAllHelp
        }
    }
}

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
        id: bccButton
        // The last choice offered: the button fades out with its words.
        property string heldTitle
        property string heldHelp
        function hold() {
            if (root.choices.offersBcc) {
                heldTitle = root.choices.bccTitle
                heldHelp = root.choices.bccHelp
            }
        }
        Component.onCompleted: hold()
        // New words come in with the press motion; the first words show at once.
        property string lastTitle
        onHeldTitleChanged: {
            if (lastTitle !== "" && visible)
                bccWords.restart()
            lastTitle = heldTitle
        }
        anchors.verticalCenter: parent.verticalCenter
        enabled: root.choices.offersBcc
        opacity: root.choices.offersBcc ? 1 : 0
        visible: opacity > 0
        titleSize: Theme.captionSize
        text: heldTitle
        onClicked: root.choices.pressBcc()
        Behavior on opacity {
            NumberAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
        }
        PlainToolTip {
            visible: bccButton.hovered && root.choices.offersBcc
            text: bccButton.heldHelp
        }
        Connections {
            target: root.choices
            function onChanged() { bccButton.hold() }
        }
        NumberAnimation {
            id: bccWords
            target: bccButton.contentItem
            property: "opacity"
            from: 0
            to: 1
            duration: Theme.pressDuration
            easing.type: Theme.pressEasing
        }
    }
    LinkButton {
        anchors.verticalCenter: parent.verticalCenter
        id: replyAllButton
        titleSize: Theme.captionSize
        text: root.choices.replyAllTitle
        property string lastTitle
        onTextChanged: {
            if (lastTitle !== "" && visible)
                replyAllWords.restart()
            lastTitle = text
        }
        onClicked: root.choices.pressReplyAll()
        NumberAnimation {
            id: replyAllWords
            target: replyAllButton.contentItem
            property: "opacity"
            from: 0
            to: 1
            duration: Theme.pressDuration
            easing.type: Theme.pressEasing
        }
        PlainToolTip {
            visible: replyAllButton.hovered
            text: root.choices.replyAllHelp
        }
    }
}

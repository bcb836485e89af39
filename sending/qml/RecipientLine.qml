import QtQuick
import Brenvix

// The one line under a reply on a card that says where it goes; its
// tooltip lists every address. Texts from the card's RecipientLineView.
Text {
    id: root

    required property RecipientLineView recipientLine

    visible: recipientLine.shown
    text: recipientLine.line
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
    color: Theme.inkSecondary
    font.pointSize: Theme.captionSize * Theme.pointScale

    HoverHandler { id: hover }
    PlainToolTip {
        visible: hover.hovered && root.recipientLine.help !== ""
        text: root.recipientLine.help
    }
}

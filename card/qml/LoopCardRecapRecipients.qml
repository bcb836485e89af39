import QtQuick
import Brenvix

// Who a meeting recap goes to, and one "Add …" button for each person it
// leaves off (they declined or didn't answer). Texts are the card's.
Column {
    id: root

    required property LoopCardView card
    required property var entry

    spacing: 3

    Text {
        visible: root.entry.text !== ""
        width: root.width
        text: root.entry.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.inkSecondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    Repeater {
        model: root.entry.buttons || []
        LoopCardNoteButton {
            required property var modelData
            width: Math.min(implicitWidth, root.width)
            text: modelData.title
            help: modelData.help
            onClicked: root.card.addRecapRecipient(modelData.address)
        }
    }
}

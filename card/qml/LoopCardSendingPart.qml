import QtQuick
import Brenvix

// Under the head of a resting card that is being sent: the note of a newer
// copy held back meanwhile (coming and going with a fade), then its sending
// row. It comes from its file while a card is being sent.
Column {
    id: root

    required property LoopCardView card

    width: parent ? parent.width : 0
    LoopCardNewerCopy {
        width: parent.width
        entry: root.card.newerNote
    }
    LoopCardActionRow {
        width: parent.width
        card: root.card
    }
}

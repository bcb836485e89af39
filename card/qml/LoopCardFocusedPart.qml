import QtQuick
import Brenvix

// What only a focused list card shows under its head: the reasons, the
// detail and the actions. It comes from its file when a card first needs
// it, so that a list's first frame reads none of these views; the card
// fades it in and out with its focus.
Column {
    id: root

    required property LoopCardView card

    width: parent ? parent.width : 0
    LoopCardReasons {
        width: parent.width
        card: root.card
    }
    // The detail's views come from their files with it.
    Loader {
        id: detailPart
        width: parent.width
        Component.onCompleted: setSource("LoopCardDetail.qml", { card: root.card, spacing: root.spacing })
        Binding {
            target: detailPart.item
            property: "card"
            value: root.card
            when: detailPart.item !== null
        }
        Binding {
            target: detailPart.item
            property: "spacing"
            value: root.spacing
            when: detailPart.item !== null
        }
    }
    LoopCardActionRow {
        width: parent.width
        card: root.card
    }
}

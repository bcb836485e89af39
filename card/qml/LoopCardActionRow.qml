import QtQuick
import Brenvix

// The one row of buttons under a card's content: the card chooses which row
// (actionRow) and the view file that draws it (actionRowFile, empty when the
// card has no row); the row gets the card and the row's name.
Loader {
    id: root

    property LoopCardView card: null

    active: card !== null && card.present && card.actionRowFile !== ""
    visible: active
    // Resolved against this file: the row files sit beside it.
    source: active ? Qt.resolvedUrl(card.actionRowFile) : ""

    Binding {
        target: root.item
        property: "card"
        value: root.card
        when: root.status === Loader.Ready
    }
    Binding {
        target: root.item
        property: "row"
        value: root.card ? root.card.actionRow : ""
        when: root.status === Loader.Ready
    }
}

import QtQuick
import Brenvix

// The item page of a card in the item panel, on the window's paper: the
// classic page in the classic look, else the new page.
Rectangle {
    id: root

    required property LoopCardView card

    color: Theme.windowPaper

    Loader {
        anchors.fill: parent
        sourceComponent: root.card.classicLook ? classicPage : newPage
    }
    Component {
        id: classicPage
        LoopCardClassicPage { card: root.card }
    }
    Component {
        id: newPage
        LoopCardNewPage { card: root.card }
    }
}

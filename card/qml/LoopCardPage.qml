import QtQuick
import Brenvix

// The item page of a card in the item panel, on the window's paper: the
// classic page in the classic look, else the new page. On a rounded pane
// the paper's bottom corners follow the pane's (`bottomRadius`), so they
// stay inside its shape on every scene graph.
Rectangle {
    id: root

    required property LoopCardView card
    property real bottomRadius: 0

    color: Theme.windowPaper
    radius: bottomRadius

    // Squares the top corners again: only the bottom ones are rounded.
    Rectangle {
        visible: root.radius > 0
        width: root.width
        height: Math.max(0, root.height - root.radius)
        color: root.color
    }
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

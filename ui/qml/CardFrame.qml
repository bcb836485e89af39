import QtQuick
import Brenvix

// A list card in one of its four looks (grouped rows, plain cards, glass
// cards, glass rows in a pane), chosen by finalList, the glass look it is
// drawn in and rowsInPane. The content sits inside the card's padding; the
// frame sizes itself to it.
//   CardFrame { focused: true; position: CardLook.First; finalList: true; Text { ... } }
Item {
    id: root

    // The values of the look go straight to it, so that it has them all
    // before anything reads its numbers.
    property alias focused: cardLook.focused
    // A colour for a coloured border; undefined for none.
    property alias accent: cardLook.accent
    property alias position: cardLook.position
    property alias finalList: cardLook.finalList
    property alias rowsInPane: cardLook.rowsInPane
    readonly property bool hovering: hover.hovered
    // The card's padding at the sides, for content sized to fit inside.
    readonly property alias padX: cardLook.padX
    default property alias content: body.data

    HoverHandler {
        id: hover
        enabled: cardLook.tracksHover
    }

    Item {
        id: card
        anchors.fill: parent
        anchors.topMargin: cardLook.outerPadY
        anchors.bottomMargin: cardLook.outerPadY

        CardSurface {
            anchors.fill: parent
            anchors.margins: -margin
            look: cardLook
        }
        // Gives the frame its size: the content's box with the paddings.
        CardBody {
            id: body
            frame: root
            look: cardLook
            anchors.fill: parent
            anchors.leftMargin: cardLook.padX
            anchors.rightMargin: cardLook.padX
            anchors.topMargin: cardLook.padY
            anchors.bottomMargin: cardLook.padY
        }
    }

    // Last: QML sets a view's bindings from its last object back, so the
    // look has the glass look it lies in before the items above read its
    // numbers, and works them out once.
    CardLook {
        id: cardLook
        glassSea: Environment.glassSea
        hovering: cardLook.tracksHover && hover.hovered
    }
}

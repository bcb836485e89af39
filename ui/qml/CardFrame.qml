import QtQuick
import Brenvix

// A list card in one of its four looks (grouped rows, plain cards, glass
// cards, glass rows in a pane), chosen by finalList, glassSea and
// rowsInPane. The content sits inside the card's padding; the frame sizes
// itself to it.
//   CardFrame { focused: true; position: CardLook.First; finalList: true; Text { ... } }
Item {
    id: root

    property bool focused: false
    // A colour for a coloured border; undefined for none.
    property var accent: undefined
    property int position: CardLook.Alone
    property bool finalList: false
    property bool glassSea: false
    property bool rowsInPane: false
    readonly property bool hovering: hover.hovered
    // The card's padding at the sides, for content sized to fit inside.
    readonly property real padX: cardLook.padX
    default property alias content: body.data

    implicitWidth: body.childrenRect.width + 2 * cardLook.padX
    implicitHeight: body.childrenRect.height + 2 * cardLook.padY + 2 * cardLook.outerPadY

    CardLook {
        id: cardLook
        focused: root.focused
        accent: root.accent
        position: root.position
        finalList: root.finalList
        glassSea: root.glassSea
        rowsInPane: root.rowsInPane
        hovering: cardLook.tracksHover && hover.hovered
    }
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
        Item {
            id: body
            anchors.fill: parent
            anchors.leftMargin: cardLook.padX
            anchors.rightMargin: cardLook.padX
            anchors.topMargin: cardLook.padY
            anchors.bottomMargin: cardLook.padY
        }
    }
}

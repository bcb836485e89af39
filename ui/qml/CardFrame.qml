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
    readonly property real padX: look.padX
    default property alias content: body.data

    implicitWidth: body.childrenRect.width + 2 * look.padX
    implicitHeight: body.childrenRect.height + 2 * look.padY + 2 * look.outerPadY

    CardLook {
        id: look
        focused: root.focused
        accent: root.accent
        position: root.position
        finalList: root.finalList
        glassSea: root.glassSea
        rowsInPane: root.rowsInPane
        hovering: look.tracksHover && hover.hovered
    }
    HoverHandler {
        id: hover
        enabled: look.tracksHover
    }

    Item {
        id: card
        anchors.fill: parent
        anchors.topMargin: look.outerPadY
        anchors.bottomMargin: look.outerPadY

        CardSurface {
            anchors.fill: parent
            anchors.margins: -margin
            fill: look.fill
            radii: look.radii
            border: look.border
            borderWidth: look.borderWidth
            shadow: look.shadow
            shadowRadius: look.shadowRadius
            shadowY: look.shadowY
            separator: look.separator
            separatorInset: look.separatorInset
            separatorHeight: look.separatorHeight
            separatorColor: look.separatorColor
        }
        Item {
            id: body
            anchors.fill: parent
            anchors.leftMargin: look.padX
            anchors.rightMargin: look.padX
            anchors.topMargin: look.padY
            anchors.bottomMargin: look.padY
        }
    }
}

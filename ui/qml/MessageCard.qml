import QtQuick
import Brenvix

// A quoted message on a card of its own: the message surface with round
// corners; in the glass look also a rule border and a soft shadow. The card
// takes the size of its content.
//   MessageCard { MessageQuote { ... } }
Item {
    id: root

    default property alias content: body.data

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    MessageCardLook {
        id: look
        glassSea: Environment.glassSea
    }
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
    }
    Item {
        id: body
        anchors.fill: parent
    }
}

import QtQuick
import Brenvix

// One entry of a People list as its list model gives it: the page's row,
// the column's card or a group heading. A click comes back as open(id), a
// right click as menu(id, item, x, y).
Item {
    id: root

    required property string rowId
    required property string look
    required property string name
    required property string company
    required property string line
    required property bool faceIsLogo
    required property string logo
    required property bool logoInk
    required property string avatarSymbol
    required property string photo
    required property real faceSize
    required property bool elideMiddle
    required property bool indented
    required property bool opens
    required property bool selected
    required property string help
    required property string spoken
    required property string hint
    signal open(string id)
    signal menu(string id, Item at, real x, real y)

    implicitHeight: shown.item ? shown.item.implicitHeight : 0

    Loader {
        id: shown
        x: root.indented ? 22 : 0
        width: root.width - x
        sourceComponent: root.look === "row" ? rowView : root.look === "card" ? cardView : headingView
    }
    Component {
        id: rowView
        PeopleRow {
            name: root.name
            company: root.company
            line: root.line
            faceIsLogo: root.faceIsLogo
            logo: root.logo
            logoInk: root.logoInk
            avatarSymbol: root.avatarSymbol
            photo: root.photo
            faceSize: root.faceSize
            elideMiddle: root.elideMiddle
            selected: root.selected
            help: root.help
            spoken: root.spoken
            hint: root.hint
            onOpen: root.open(root.rowId)
            onMenu: (x, y) => root.menu(root.rowId, this, x, y)
        }
    }
    Component {
        id: cardView
        PeopleCard {
            name: root.name
            company: root.company
            line: root.line
            faceIsLogo: root.faceIsLogo
            logo: root.logo
            logoInk: root.logoInk
            photo: root.photo
            faceSize: root.faceSize
            elideMiddle: root.elideMiddle
            selected: root.selected
            help: root.help
            spoken: root.spoken
            hint: root.hint
            onOpen: root.open(root.rowId)
            onMenu: (x, y) => root.menu(root.rowId, this, x, y)
        }
    }
    Component {
        id: headingView
        PeopleGroupHeading {
            title: root.name
            selected: root.selected
            opens: root.opens
            help: root.help
            onOpen: root.open(root.rowId)
            onMenu: (x, y) => root.menu(root.rowId, this, x, y)
        }
    }
}

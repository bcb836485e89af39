import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The "…" at the end of a notebook bar: a quiet pill that opens a menu of
// the entries given (MenuItems, MenuSeparators).
SoftPill {
    id: root
    // "More", from the frame.
    property string label
    default property alias entries: menu.contentData
    // The menu itself, for entries added while it lives.
    readonly property alias menu: menu

    symbol: "ellipsis"
    symbolInk: Paper.inkSoft
    help: label
    Accessible.name: label
    onClicked: menu.popup(root, 0, -menu.implicitHeight - 4)

    C.Menu {
        id: menu
    }
}

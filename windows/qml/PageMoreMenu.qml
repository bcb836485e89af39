import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The ellipsis in a page's header that opens the page's menu: its entries
// are maps {title, enabled, separator}; a pick comes back as its index.
// The button keeps its own size however wide the header is: a sky pill on
// the glass look's sky, else the kit's round symbol button.
Item {
    id: root
    required property PageLookView look
    property var items: []
    signal chosen(int index)

    implicitWidth: look.glass ? pill.implicitWidth : button.implicitWidth
    implicitHeight: look.glass ? pill.implicitHeight : button.implicitHeight
    width: implicitWidth
    height: implicitHeight

    SkyPill {
        id: pill
        visible: root.look.glass
        text: Kit.glyph("ellipsis")
        labelFrame: root.look.moreFrame
        help: root.look.moreLabel
        accessibleName: root.look.moreLabel
        pill: root.look.pill
        ink: root.look.headerInk
        onClicked: menu.popup()
    }
    IconButton {
        id: button
        visible: !root.look.glass
        symbol: "ellipsis"
        help: root.look.moreLabel
        Accessible.name: root.look.moreLabel
        onClicked: menu.popup()
    }

    C.Menu {
        id: menu
        Instantiator {
            model: root.items
            delegate: QtObject {
                id: entry
                required property int index
                required property var modelData
                property C.MenuItem item: C.MenuItem {
                    text: entry.modelData.title || ""
                    enabled: entry.modelData.enabled !== false
                    onTriggered: root.chosen(entry.index)
                }
                property C.MenuSeparator separator: C.MenuSeparator {}
            }
            onObjectAdded: (index, object) => {
                if (object)
                    menu.insertItem(index, object.modelData.separator ? object.separator : object.item)
            }
            onObjectRemoved: (index, object) => {
                if (object)
                    menu.removeItem(object.modelData.separator ? object.separator : object.item)
            }
        }
    }
}

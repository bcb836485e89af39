import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The ellipsis in a page's header that opens the page's menu: its entries
// are maps {title, enabled, separator}; a pick comes back as its index.
// The button keeps its own size however wide the header is.
IconButton {
    id: root
    required property PageLookView look
    property var items: []
    signal chosen(int index)

    // Still missing: the sky pill style of the glass pages; the kit's round
    // symbol button stands for it.
    symbol: "ellipsis"
    help: look.moreLabel
    Accessible.name: look.moreLabel
    onClicked: menu.popup()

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

import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A row's context menu, drawn from the entries its menu object gives (an
// item's or a person's): actions, dividers and submenus. A choice goes back
// by its number. It opens with popup() from a right click, or from the
// keyboard (the row keys' Menu key or Shift+F10), and is walked with the
// arrow keys, Return and Escape. Titles are shown as plain text.
C.Menu {
    id: root

    required property QtObject menu

    palette.base: Paper.panelOpaqueSurface
    palette.window: Paper.panelOpaqueSurface
    palette.dark: Paper.rule
    palette.mid: Paper.rule
    palette.light: Theme.hoverWash
    palette.midlight: Theme.subtleFill
    palette.windowText: Theme.primary
    palette.text: Theme.primary

    // A submenu's own entry ("Later") drawn like the others.
    delegate: Entry {}

    component Entry: C.MenuItem {
        id: entryItem
        property int choice: -1
        onTriggered: root.menu.choose(choice)
        contentItem: Text {
            leftPadding: entryItem.leftPadding
            text: entryItem.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
        }
    }

    Instantiator {
        model: root.menu.entries
        delegate: QtObject {
            id: entry
            required property var modelData
            readonly property string kind: modelData.kind
            property Entry item: Entry {
                text: entry.modelData.title
                choice: entry.modelData.action
            }
            property C.MenuSeparator separator: C.MenuSeparator {}
            property C.Menu submenu: C.Menu {
                id: sub
                title: entry.modelData.title
                Instantiator {
                    model: entry.modelData.entries || []
                    delegate: Entry {
                        required property var modelData
                        text: modelData.title
                        choice: modelData.action
                    }
                    onObjectAdded: (index, object) => sub.insertItem(index, object)
                    onObjectRemoved: (index, object) => sub.removeItem(object)
                }
            }
        }
        onObjectAdded: (index, object) => {
            if (object.kind === "submenu")
                root.insertMenu(index, object.submenu)
            else if (object.kind === "divider")
                root.insertItem(index, object.separator)
            else
                root.insertItem(index, object.item)
        }
        onObjectRemoved: (index, object) => {
            if (object.kind === "submenu")
                root.removeMenu(object.submenu)
            else if (object.kind === "divider")
                root.removeItem(object.separator)
            else
                root.removeItem(object.item)
        }
    }
}

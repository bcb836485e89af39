import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The context menu of a workstream or an item, drawn from the entries the
// page built when it opened: actions (some off), dividers, headings and
// submenus. A choice goes back by its number. Titles come with "&"
// doubled, so that a name shows as itself.
C.Menu {
    id: root

    required property QtObject page

    palette.base: Paper.panelOpaqueSurface
    palette.window: Paper.panelOpaqueSurface
    palette.windowText: Theme.primary
    palette.text: Theme.primary

    component Entry: C.MenuItem {
        id: entryItem
        property var entry
        readonly property bool isHeading: entry.kind === "heading"
        text: entry.title
        enabled: !isHeading && entry.enabled
        onTriggered: root.page.choose(entry.choice)
        contentItem: Text {
            leftPadding: entryItem.leftPadding
            text: entryItem.text.replace(/&&/g, "&")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: entryItem.isHeading || !entryItem.enabled ? Theme.inkSecondary : Theme.primary
            font.pointSize: (entryItem.isHeading ? Theme.captionSize : Theme.bodySize) * Theme.pointScale
            font.weight: entryItem.isHeading ? Font.DemiBold : Font.Normal
        }
    }

    Instantiator {
        model: root.page.menu
        delegate: QtObject {
            id: top
            required property var modelData
            readonly property string kind: modelData.kind
            property Entry item: Entry { entry: top.modelData }
            property C.Menu submenu: C.Menu {
                id: sub
                title: top.modelData.title.replace(/&&/g, "&")
                enabled: top.modelData.enabled
                Instantiator {
                    model: top.modelData.entries
                    delegate: QtObject {
                        id: inner
                        required property var modelData
                        property Entry item: Entry { entry: inner.modelData }
                        property C.MenuSeparator separator: C.MenuSeparator {}
                    }
                    onObjectAdded: (index, object) => sub.insertItem(index, object.modelData.kind === "divider"
                                                                     ? object.separator : object.item)
                    onObjectRemoved: (index, object) => sub.removeItem(object.modelData.kind === "divider"
                                                                        ? object.separator : object.item)
                }
            }
        }
        onObjectAdded: (index, object) => {
            if (object.kind === "submenu")
                root.insertMenu(index, object.submenu)
            else
                root.insertItem(index, object.item)
        }
        onObjectRemoved: (index, object) => {
            if (object.kind === "submenu")
                root.removeMenu(object.submenu)
            else
                root.removeItem(object.item)
        }
    }
}

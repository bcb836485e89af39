import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The footer's gear: a menu of the app-wide commands (settings, the
// keyboard shortcuts, a check for updates when there is an updater, quit).
// The entries are read afresh each time it opens; a choice goes back by
// its number.
//   SettingsMenu { menu: <SettingsMenuModel> }
IconButton {
    id: root

    property SettingsMenuModel menu: null
    // The menu, made with its entries the first time it opens.
    readonly property var popup: place.item

    symbol: menu ? menu.symbol : ""
    help: menu ? menu.help : ""
    Accessible.role: Accessible.ButtonMenu
    onClicked: openMenu()

    function openMenu() {
        if (!root.menu)
            return
        root.menu.opening()
        place.active = true
        place.item.popup(root, root.width - place.item.width, root.height + 4)
    }

    Loader {
        id: place
        active: false
        sourceComponent: C.Menu {
            id: popup

            background: Rectangle {
                implicitWidth: 220
                color: Paper.panelOpaqueSurface
                border.color: Theme.hairline
                border.width: 1
                radius: 6
            }

            Instantiator {
                model: root.menu ? root.menu.entries : []
                delegate: QtObject {
                    id: entry
                    required property var modelData
                    required property int index
                    property C.MenuSeparator separator: C.MenuSeparator {}
                    property C.MenuItem item: C.MenuItem {
                        id: item
                        text: entry.modelData.title
                        enabled: entry.modelData.enabled
                        font.pointSize: Theme.bodySize * Theme.pointScale
                        C.ToolTip.visible: hovered && entry.modelData.help !== ""
                        C.ToolTip.text: entry.modelData.help
                        C.ToolTip.delay: 500
                        contentItem: Text {
                            text: item.text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                            font: item.font
                            color: item.enabled ? Paper.ink : Theme.tertiary
                        }
                        onTriggered: root.menu.choose(entry.index)
                    }
                }
                onObjectAdded: (index, object) => popup.insertItem(index, object.modelData.divider ? object.separator
                                                                                                  : object.item)
                onObjectRemoved: (index, object) => popup.removeItem(object.modelData.divider ? object.separator
                                                                                             : object.item)
            }
        }
    }
}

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
    property alias popup: popup

    symbol: menu ? menu.symbol : ""
    help: menu ? menu.help : ""
    Accessible.role: Accessible.ButtonMenu
    onClicked: openMenu()

    // The entries are made when the menu first opens.
    property bool entriesMade: false

    function openMenu() {
        if (!root.menu)
            return
        entriesMade = true
        root.menu.opening()
        popup.popup(root, root.width - popup.width, root.height + 4)
    }

    C.Menu {
        id: popup

        background: Rectangle {
            implicitWidth: 220
            color: Paper.panelOpaqueSurface
            border.color: Theme.hairline
            border.width: 1
            radius: 6
        }

        Instantiator {
            active: root.entriesMade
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

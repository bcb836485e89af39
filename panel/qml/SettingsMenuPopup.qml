import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The footer gear's menu (SettingsMenu), with an entry for each of the
// menu's entries: read from its file the first time the gear opens it.
C.Menu {
    id: popup

    property SettingsMenuModel menu: null

    background: Rectangle {
        implicitWidth: 220
        color: Paper.panelOpaqueSurface
        border.color: Theme.hairline
        border.width: 1
        radius: 6
    }

    Instantiator {
        model: popup.menu ? popup.menu.entries : []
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
                C.ToolTip.delay: Theme.toolTipDelay
                contentItem: Text {
                    text: item.text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    font: item.font
                    color: item.enabled ? Paper.ink : Theme.tertiary
                }
                onTriggered: popup.menu.choose(entry.index)
            }
        }
        onObjectAdded: (index, object) => popup.insertItem(index, object.modelData.divider ? object.separator
                                                                                          : object.item)
        onObjectRemoved: (index, object) => popup.removeItem(object.modelData.divider ? object.separator
                                                                                     : object.item)
    }
}

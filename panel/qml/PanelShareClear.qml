import QtQuick
import Brenvix

// The clear day's "Share" and its menu: save the picture or copy it. A part
// of the panel's list (PanelListSections), given its row and the list.
Item {
    id: share
    property var row
    property Item list
    implicitHeight: shareButton.implicitHeight + (row ? row.topPadding : 0)
    QuietButton {
        id: shareButton
        objectName: "shareClear"
        y: share.row ? share.row.topPadding : 0
        anchors.horizontalCenter: parent.horizontalCenter
        text: share.row ? share.row.button : ""
        symbol: share.row ? share.row.symbol : ""
        help: share.row ? share.row.help : ""
        onClicked: shareMenu.openUnder(shareButton, PopUpMenus.Left)
    }
    PopUpMenu {
        id: shareMenu
        choices: !share.row ? [] : share.row.menu.map(entry => ({
            title: entry.title,
            run: () => share.list.sections.pressButton(share.row.key, entry.key)
        }))
    }
}

import QtQuick
import Brenvix

// The clear day's quiet "Share" and its menu: save the picture where the
// user picks, or copy it. Nothing while the list did not go clear today.
Item {
    id: root
    // ShareClearModel.
    required property var share

    visible: share.shown
    implicitWidth: button.implicitWidth
    implicitHeight: visible ? button.implicitHeight : 0

    QuietButton {
        id: button
        objectName: "shareClear"
        text: root.share.text
        symbol: root.share.symbol
        help: root.share.help
        onClicked: menu.openUnder(button, PopUpMenus.Left)
    }
    PopUpMenu {
        id: menu
        objectName: "shareClearMenu"
        choices: root.share.choices.map(c => ({ title: c.title, run: () => root.share.share(c.key) }))
    }
}

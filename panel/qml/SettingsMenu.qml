import QtQuick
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
        if (!place.item)
            place.setSource("SettingsMenuPopup.qml", { menu: Qt.binding(() => root.menu) })
        place.item.popup(root, root.width - place.item.width, root.height + 4)
    }

    // Read from its file the first time it opens: a window whose gear is
    // never pressed reads neither it nor the controls' module it is drawn
    // with.
    Loader { id: place }
}

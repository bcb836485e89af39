import QtQuick
import Brenvix

// One pill of the work row (or a doing button among the closing words): a
// pill with its label and symbol, or the "Fix"/"Start" menu button.
//   PanelWorkPill { view: rowView; entry: modelData }
Item {
    id: root

    required property PanelActionRowView view
    required property var entry

    implicitWidth: loader.item ? loader.item.implicitWidth : 0
    implicitHeight: loader.item ? loader.item.implicitHeight : 0
    width: implicitWidth
    height: implicitHeight

    Loader {
        id: loader
        sourceComponent: root.entry.form === "menu" ? menuButton : pill
    }

    Component {
        id: pill
        ItemPill {
            text: root.entry.title
            symbol: root.entry.symbol
            chosen: root.entry.chosen
            place: root.view.place
            enabled: root.entry.enabled
            help: root.entry.tooltip
            onClicked: root.view.press(root.entry.group, root.entry.index)
        }
    }
    Component {
        id: menuButton
        PanelMenuButton {
            menu: root.entry.menu
        }
    }
}

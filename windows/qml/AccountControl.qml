import QtQuick
import Brenvix

// One control at the end of an accounts row: a button, or a menu of items
// when the control has them (made by `menuMaker` when first opened).
// Pressing hands the control's key to the page; its help may quote a
// server's name, so it is shown as plain text, in a tool tip made while the
// button is hovered.
Item {
    id: root
    required property var control
    required property AccountSettingsPage page
    required property Component menuMaker
    property var menu: null
    // The button title's baseline, for a line of text beside it.
    readonly property real titleBaseline: button.contentItem.y + button.contentItem.baselineOffset

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    KitButton {
        id: button
        text: root.control.menu ? root.control.title + " ▾" : root.control.title
        enabled: root.control.enabled
        kitStyle: root.control.prominent ? KitLook.Primary : KitLook.Soft
        tint: root.control.prominent ? Paper.sea : Theme.inkSecondary
        onClicked: {
            if (!root.control.menu) {
                root.page.press(root.control.key)
                return
            }
            if (root.menu === null)
                root.menu = root.menuMaker.createObject(root, { control: Qt.binding(() => root.control) })
            root.menu.popup(button, 0, button.height)
        }

        HoverHandler { id: hover }
        Loader {
            active: hover.hovered && root.control.help !== ""
            sourceComponent: PlainToolTip {
                parent: button
                visible: true
                delay: Theme.toolTipDelay
                text: root.control.help
            }
        }
    }
}

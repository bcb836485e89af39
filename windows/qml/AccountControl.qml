import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// One control at the end of an accounts row: a button, or a menu of items
// when the control has them. Pressing hands the control's key to the page;
// its help may quote a server's name, so it is shown as plain text.
Item {
    id: root
    required property var control
    required property AccountSettingsPage page

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    KitButton {
        id: button
        text: root.control.menu ? root.control.title + " ▾" : root.control.title
        enabled: root.control.enabled
        kitStyle: root.control.prominent ? KitLook.Primary : KitLook.Soft
        tint: root.control.prominent ? Paper.sea : Theme.inkSecondary
        onClicked: root.control.menu ? menu.popup(button, 0, button.height) : root.page.press(root.control.key)

        HoverHandler { id: hover }
        C.ToolTip {
            id: tip
            visible: hover.hovered && root.control.help !== ""
            text: root.control.help
            delay: 300
            contentItem: Text {
                text: tip.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: tip.font
                color: tip.palette.toolTipText
            }
        }
    }

    C.Menu {
        id: menu
        Repeater {
            model: root.control.menu ? root.control.items : []
            delegate: C.MenuItem {
                id: entry
                required property var modelData
                enabled: modelData.enabled
                contentItem: Column {
                    spacing: 4
                    Rectangle {
                        visible: entry.modelData.divider
                        width: parent.width
                        height: 1
                        color: Theme.hairline
                    }
                    Text {
                        text: entry.modelData.title
                        textFormat: Text.PlainText
                        color: entry.enabled ? Theme.primary : Theme.secondary
                        font.pointSize: Theme.bodySize * Theme.pointScale
                    }
                }
                onTriggered: root.page.press(modelData.key)
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The menu of an accounts row's menu control: its items, a line before
// those that start a part; choosing one hands its key to the page.
C.Menu {
    id: root
    property var control
    required property AccountSettingsPage page

    Repeater {
        model: root.control && root.control.menu ? root.control.items : []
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

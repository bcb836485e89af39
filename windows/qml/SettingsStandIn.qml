import QtQuick
import Brenvix

// A page of the settings window while it is still to come: its tab's title
// and a line of what it will hold.
Item {
    id: root
    required property SettingsView view
    // The page's place among the tabs.
    property int index: 0
    readonly property var tab: view.tabs[index]

    Column {
        anchors.top: parent.top
        anchors.topMargin: root.view.margin * 2
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 2 * root.view.margin
        spacing: root.view.margin / 2

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.tab.title
            textFormat: Text.PlainText
            color: Theme.primary
            font.pixelSize: Theme.bodySize * 1.4
            font.bold: true
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.tab.line
            textFormat: Text.PlainText
            color: Theme.secondary
            font.pixelSize: Theme.bodySize
        }
    }
}

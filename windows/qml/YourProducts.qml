import QtQuick
import Brenvix

// "Your products": a row per home of the main window but Today, its name
// with its symbol, whether it is on, and "Open", which shows it in the main
// window. Everything comes from `section`.
Column {
    id: root
    required property SettingsView view
    property YourProductsView section: YourProductsView { view: root.view }

    spacing: section.gap

    Text {
        text: root.section.title
        textFormat: Text.PlainText
        color: Theme.primary
        font.pointSize: Theme.bodySize * Theme.pointScale
        font.bold: true
        Accessible.role: Accessible.Heading
    }
    Repeater {
        model: root.section.rows
        delegate: Item {
            id: row
            required property var modelData
            width: root.width
            implicitHeight: openButton.implicitHeight
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.name
            Accessible.description: modelData.state

            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: root.section.gap
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.glyph
                    textFormat: Text.PlainText
                    color: Theme.secondary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                    Accessible.ignored: true
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.name
                    textFormat: Text.PlainText
                    color: Theme.primary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: root.section.gap
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.state
                    textFormat: Text.PlainText
                    color: Theme.secondary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                }
                LinkButton {
                    id: openButton
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.section.openTitle
                    help: row.modelData.help
                    Accessible.description: row.modelData.help
                    onClicked: root.section.open(row.modelData.home)
                }
            }
        }
    }
}

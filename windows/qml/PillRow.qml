import QtQuick
import Brenvix

// Still missing: the row's drawing; until then the label and plain pills.
// `options`: a list of {key, title}.
Row {
    id: root
    property string label
    property var options: []
    property string selected
    signal chosen(string key)

    spacing: 6
    Text { text: root.label; textFormat: Text.PlainText; color: Theme.inkSecondary; width: 52 }
    Repeater {
        model: root.options
        delegate: Rectangle {
            required property var modelData
            implicitWidth: pill.implicitWidth + 16
            implicitHeight: pill.implicitHeight + 8
            radius: height / 2
            color: root.selected === modelData.key ? Paper.sea : "transparent"
            border.color: Theme.hairline
            Text {
                id: pill
                anchors.centerIn: parent
                text: modelData.title
                textFormat: Text.PlainText
                color: root.selected === modelData.key ? "white" : Paper.ink
            }
            TapHandler { onTapped: root.chosen(modelData.key) }
        }
    }
}

import QtQuick
import Brenvix

// Still missing: the tile's drawing and its digit key; until then a plain
// button with the title.
Rectangle {
    id: root
    property string symbol
    property string title
    property string detail
    property bool selected: false
    property int number: 0
    signal chosen()

    implicitWidth: 240
    implicitHeight: 44
    radius: 10
    color: selected ? Paper.sea : "transparent"
    border.color: Theme.hairline
    Text {
        anchors.centerIn: parent
        text: root.title
        textFormat: Text.PlainText
        color: root.selected ? "white" : Paper.ink
    }
    TapHandler { onTapped: root.chosen() }
}

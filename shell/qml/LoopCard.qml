import QtQuick
import Brenvix

// Placeholder of the card of one item; the side pane makes it for the
// previous item view focused, alone, in detail and not selected.
Item {
    id: root
    property string loopId
    property string title
    property string counterpart
    property bool isFocused: false
    property string position: "alone"
    property string layout: "detail"
    property bool isSelected: false

    Rectangle {
        anchors.fill: parent
        anchors.margins: 12
        radius: 12
        color: Theme.cardFill
        border.color: root.isFocused ? Paper.sea : Theme.hairline
        Column {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 4
            Text {
                width: parent.width
                elide: Text.ElideRight
                text: root.counterpart
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                text: root.title
                textFormat: Text.PlainText
                color: Paper.ink
                font.pointSize: Theme.bodySize * Theme.pointScale
            }
        }
    }
}

import QtQuick
import Brenvix

// A to-do finished today: a filled check that takes no clicks, the line
// struck through, and under it when the user replied or where it came from.
Item {
    id: root
    required property string line
    required property var origin
    required property string spoken

    implicitHeight: content.implicitHeight + 16
    // Faded, yet readable on the pane over high water.
    opacity: 0.85

    Row {
        id: content
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 12
        spacing: 14
        TodoCheck {
            anchors.verticalCenter: parent.verticalCenter
            checked: true
            inert: true
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 22 - 14
            spacing: 4
            Text {
                id: lineText
                width: parent.width
                text: root.line
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Paper.inkSoft
                font.pointSize: 13 * Theme.pointScale
                // Struck through in the faint ink, fainter than the words.
                Rectangle {
                    y: lineText.baselineOffset - strike.strikeOutPosition
                    width: Math.min(lineText.contentWidth, lineText.width)
                    height: Math.max(1, strike.lineWidth)
                    color: Paper.inkFaint
                }
                FontMetrics {
                    id: strike
                    font: lineText.font
                }
            }
            TodoOrigin {
                width: Math.min(implicitWidth, parent.width)
                origin: root.origin
            }
        }
    }
    Accessible.role: Accessible.ListItem
    Accessible.name: root.spoken
}

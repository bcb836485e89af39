import QtQuick
import Brenvix

// Who a sample card is from and what it is about: the sender's face, the
// name and the title on one line.
Row {
    id: root

    property string counterpart
    property string title
    property string symbol
    property bool glass: false

    spacing: 10

    Avatar {
        anchors.verticalCenter: parent.verticalCenter
        name: root.counterpart
        symbol: root.symbol
        size: 28
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - 38
        spacing: 1
        Text {
            width: parent.width
            text: root.counterpart
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Paper.ink
            font.pointSize: 12.5 * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Text {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: Theme.inkSecondary
            font.pointSize: Theme.bodySize * Theme.pointScale
        }
    }
}

import QtQuick
import Brenvix

// Placeholder of an item's sky header: the item's title and who it is with.
Item {
    id: root
    property string loopId
    property string title
    property string counterpart
    property bool glassSeaHeader: false

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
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
            elide: Text.ElideRight
            text: root.title
            textFormat: Text.PlainText
            color: Paper.ink
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
    }
}

import QtQuick
import Brenvix

// One connection on the simple first run's connect page: the symbol on a
// tinted tile, the title and an optional detail that wraps, and at the end
// what the page puts there (a button or the connected mark).
Rectangle {
    id: root
    property string symbol
    property string title
    property string detail
    default property alias trailing: end.data

    readonly property int padding: 12
    readonly property int gap: 12
    // The least room between the words and what ends the row.
    readonly property int leastSpace: 8

    implicitHeight: Math.max(tile.height, words.implicitHeight, end.implicitHeight) + 2 * padding
    radius: 14
    color: Theme.hoverWash

    Rectangle {
        id: tile
        x: root.padding
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        radius: 9
        color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.13)
        Text {
            anchors.centerIn: parent
            text: Kit.glyph(root.symbol)
            textFormat: Text.PlainText
            color: Paper.sea
            font.pointSize: 14 * Theme.pointScale
            font.weight: Font.DemiBold
        }
    }
    Column {
        id: words
        objectName: "connectRowWords"
        anchors.left: tile.right
        anchors.leftMargin: root.gap
        anchors.right: end.left
        // The gap, the least space, and the gap before what ends the row
        // when something does.
        anchors.rightMargin: root.gap + root.leastSpace + (end.width > 0 ? root.gap : 0)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.primary
            font.pointSize: 13 * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Text {
            visible: root.detail !== ""
            width: parent.width
            text: root.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.secondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
    // Only what shows takes room.
    Row {
        id: end
        anchors.right: parent.right
        anchors.rightMargin: root.padding
        anchors.verticalCenter: parent.verticalCenter
    }
}

import QtQuick
import Brenvix

// Still missing: the shore and the page marks; until then a line.
Item {
    id: root
    property int count: 0
    property int current: 0
    property double daylight: 1
    property bool glass: false

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 1
        color: Theme.hairline
    }
}

import QtQuick
import Brenvix

// Placeholder of the sandpiper's beach: the sky or the sea above the sand,
// as `above` says.
Item {
    id: root
    property bool clear: false
    property int closedToday: 0
    property int shells: 0
    property string season
    property string above: "sky"

    Rectangle {
        anchors.fill: parent
        color: root.above === "sky" ? "transparent" : Paper.seaWash
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.min(parent.height / 3, 160)
        color: Paper.sand
    }
}

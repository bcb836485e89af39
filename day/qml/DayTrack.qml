import QtQuick
import Brenvix

// The track of a working-day bar: a capsule across the whole width, its run
// part filled with a gradient from the leading end, and a ringed dot at the
// present moment. The bar's view gives the measures and colours.
Item {
    id: root

    property real fillWidth
    property real dotOffset
    property real trackHeight
    property color trackColor
    property color fillFrom
    property color fillTo
    property real dot
    property color dotColor
    property real ring
    property color ringColor

    Accessible.ignored: true

    Rectangle {
        objectName: "dayTrack"
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: root.trackHeight
        radius: height / 2
        color: root.trackColor
    }
    Rectangle {
        objectName: "dayFill"
        anchors.verticalCenter: parent.verticalCenter
        width: root.fillWidth
        height: root.trackHeight
        radius: height / 2
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.fillFrom }
            GradientStop { position: 1; color: root.fillTo }
        }
    }
    Rectangle {
        objectName: "dayDot"
        anchors.verticalCenter: parent.verticalCenter
        x: root.dotOffset
        width: root.dot
        height: width
        radius: width / 2
        color: root.dotColor
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: root.ring
            border.color: root.ringColor
        }
    }
}

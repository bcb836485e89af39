import QtQuick
import Brenvix

// A card at the notch: a black body that starts as the notch and opens into
// a card below it, an accessory on each side of the notch, the content
// under it while open and the countdown ring along its edge.
//   NotchCardFrame { frame: <NotchFrame>; leftAccessory: [...]; rightAccessory: [...]; <content> }
Item {
    id: root
    required property NotchFrame frame
    // The fraction of a running time left; below 0: no ring.
    property real countdown: -1
    property alias leftAccessory: leftSlot.data
    property alias rightAccessory: rightSlot.data
    default property alias content: body.data

    implicitWidth: frame.frameWidth
    implicitHeight: frame.notchHeight + (frame.contentShown ? body.height + frame.shoulder : 0)
    width: implicitWidth
    height: implicitHeight
    clip: true
    transform: Scale { origin.y: 0; yScale: root.frame.verticalScale }

    NotchShape {
        id: shape
        anchors.fill: parent
        radius: root.frame.radius
        shoulder: root.frame.shoulder
        countdown: root.frame.contentShown ? root.countdown : -1
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        height: root.frame.notchHeight
        opacity: root.frame.arrived ? 1 : 0
        Item {
            id: leftSlot
            width: root.frame.accessoryWidth
            height: parent.height
        }
        Item {
            width: root.frame.notchWidth
            height: parent.height
        }
        Item {
            id: rightSlot
            width: root.frame.accessoryWidth
            height: parent.height
        }
    }

    Item {
        id: body
        visible: root.frame.contentShown
        x: root.frame.shoulder
        y: root.frame.notchHeight
        width: root.frame.openWidth
        height: childrenRect.height
    }
}

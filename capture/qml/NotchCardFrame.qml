import QtQuick
import Brenvix

// A card at the notch: a black body that starts as the notch and opens into
// a card below it, an accessory on each side of the notch, the content
// under it while open and the countdown ring along its edge. Its width,
// corners, height and the content move together as the card arrives,
// settles or leaves (a drawn notch grows down from the screen's edge); with
// reduced motion in a quick ease, the content fading without moving.
//   NotchCardFrame { frame: <NotchFrame>; leftAccessory: [...]; rightAccessory: [...]; <content> }
Item {
    id: root
    required property NotchFrame frame
    // The fraction of a running time left; below 0: no ring.
    property real countdown: -1
    property alias leftAccessory: leftSlot.data
    property alias rightAccessory: rightSlot.data
    default property alias content: body.data
    readonly property bool reduceMotion: Appearance.reduceMotion
    readonly property int motionMs: frame.motionMs(reduceMotion)

    readonly property int motionEasing: reduceMotion ? Easing.InOutQuad : Easing.OutCubic
    // It moves once it has been drawn: what it shows in its first frame is
    // drawn as it stands.
    property bool live: false
    Connections {
        target: root.live ? null : root.Window.window
        function onFrameSwapped() { root.live = true }
    }

    implicitWidth: frame.frameWidth
    // The top row and, while open, the content at its own height: the
    // shoulders flare into the screen's edge above, none is added below.
    implicitHeight: frame.notchHeight + (frame.contentShown ? body.height : 0)
    width: implicitWidth
    height: implicitHeight
    transform: Scale {
        origin.y: 0
        yScale: root.frame.verticalScale
        Behavior on yScale { enabled: root.live; NumberAnimation { duration: root.motionMs; easing.type: root.motionEasing } }
    }

    // The body moves inside the frame's own size (which a card may animate
    // too), centred under the notch.
    Item {
        id: box
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.frame.frameWidth
        height: root.implicitHeight
        Behavior on width { enabled: root.live; NumberAnimation { duration: root.motionMs; easing.type: root.motionEasing } }
        Behavior on height { enabled: root.live; NumberAnimation { duration: root.motionMs; easing.type: root.motionEasing } }
        clip: true

        NotchShape {
            id: shape
            anchors.fill: parent
            radius: root.frame.radius
            Behavior on radius { enabled: root.live; NumberAnimation { duration: root.motionMs; easing.type: root.motionEasing } }
            shoulder: root.frame.shoulder
            countdown: root.frame.contentShown ? root.countdown : -1
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            height: root.frame.notchHeight
            opacity: root.frame.arrived ? 1 : 0
            Behavior on opacity { enabled: root.live; NumberAnimation { duration: root.motionMs; easing.type: root.motionEasing } }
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
            x: (box.width - width) / 2
            y: root.frame.notchHeight
            width: root.frame.openWidth
            height: childrenRect.height
            // It comes down from the top edge, its whole height, as it fades
            // in, and goes back up as it fades out, cut at the body's edge;
            // with reduced motion it only fades. As it goes it takes no
            // click or key: what it holds acts on a card that is settling.
            opacity: root.frame.contentShown ? 1 : 0
            visible: opacity > 0
            enabled: root.frame.contentShown
            Behavior on opacity { enabled: root.live; NumberAnimation { duration: root.motionMs; easing.type: root.motionEasing } }
            transform: EdgeMove { item: body; away: root.reduceMotion ? 0 : 1 - body.opacity }
        }
    }
}

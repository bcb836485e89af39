import QtQuick
import Brenvix

// The sun low over the sea (ui/HorizonScene.h), at the size the host gives.
// `daylight` left undefined draws the fixed dusk sky without stars. When the
// scene appears its second reflection shimmers: there and back twice, then
// there, ending shimmering; in the still scenes (reduced motion, or no
// graphics processor) it stays still, and so it does where its host holds
// it still (`heldStill`: the gallery's picture of the sea at rest). A scene
// that is hidden does not shimmer (it would redraw its window every frame),
// and shimmers when it is shown.
Item {
    id: root
    property real sunRise: 0
    property var daylight
    property bool heldStill: false

    clip: true
    Accessible.ignored: true

    HorizonSceneDrawing {
        id: drawing
        anchors.fill: parent
        sunRise: root.sunRise
        daylight: root.daylight
    }

    component Leg: NumberAnimation {
        target: drawing
        property: "shimmer"
        duration: drawing.shimmerDuration
        easing.type: Easing.InOutQuad
    }

    SequentialAnimation {
        running: !(Appearance.stillScenes || root.heldStill) && root.visible
        Leg { to: 1 }
        Leg { to: 0 }
        Leg { to: 1 }
        Leg { to: 0 }
        Leg { to: 1 }
    }
}

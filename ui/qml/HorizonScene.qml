import QtQuick
import Brenvix

// The sun low over the sea (ui/HorizonScene.h), at the size the host gives.
// `daylight` left undefined draws the fixed dusk sky without stars. When the
// scene appears its second reflection shimmers: there and back twice, then
// there, ending shimmering; under reduced motion it stays still. A scene that
// is hidden does not shimmer (it would redraw its window every frame), and
// shimmers when it is shown.
Item {
    id: root
    property real sunRise: 0
    property var daylight
    property bool reduceMotion: Appearance.stillScenes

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
        running: !root.reduceMotion && root.visible
        Leg { to: 1 }
        Leg { to: 0 }
        Leg { to: 1 }
        Leg { to: 0 }
        Leg { to: 1 }
    }
}

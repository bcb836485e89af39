import QtQuick
import Brenvix

// The wash that hangs from the top of the tall glass sky over its top 108
// points, for words laid there; `skyHeight` is the height of the sky behind
// it. Lets clicks through.
Item {
    id: root
    property alias now: hazes.now
    property alias skyHeight: hazes.skyHeight

    Accessible.ignored: true
    enabled: false

    SkyHazes {
        id: hazes
        dark: Appearance.dark
        increaseContrast: Appearance.highContrast
    }
    Rectangle {
        visible: hazes.glassShown
        width: parent.width
        height: hazes.glassHeight
        gradient: Gradient {
            GradientStop { position: 0; color: hazes.glass }
            GradientStop { position: 0.75; color: hazes.glass }
            GradientStop { position: 1; color: Qt.rgba(hazes.glass.r, hazes.glass.g, hazes.glass.b, 0) }
        }
    }
}

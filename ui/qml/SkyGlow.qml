import QtQuick
import Brenvix

// A soft glow in the colour of the lower sky at the top of a surface, 220
// points high and as wide as offered. Lets clicks through.
Item {
    id: root
    property alias now: hazes.now

    implicitHeight: hazes.glowHeight
    Accessible.ignored: true
    enabled: false

    SkyHazes {
        id: hazes
        dark: Appearance.dark
        increaseContrast: Appearance.highContrast
    }
    Rectangle {
        width: parent.width
        height: hazes.glowHeight
        gradient: Gradient {
            GradientStop { position: 0; color: hazes.glowTop }
            GradientStop { position: hazes.glowMiddleAt; color: hazes.glowMiddle }
            GradientStop { position: 1; color: Qt.rgba(hazes.glowTop.r, hazes.glowTop.g, hazes.glowTop.b, 0) }
        }
    }
}

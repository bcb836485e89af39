import QtQuick
import Brenvix

// The wash that rises from the bottom of a sky band behind the words at its
// bottom: the smallest that keeps them readable, none when the sky already
// does. Takes the height offered and draws its 76 points at the bottom.
Item {
    id: root
    property alias now: hazes.now
    property alias whiteInk: hazes.whiteInk

    Accessible.ignored: true

    SkyHazes {
        id: hazes
        dark: Appearance.dark
        increaseContrast: Appearance.highContrast
    }
    Rectangle {
        visible: hazes.horizonShown
        width: parent.width
        height: hazes.horizonHeight
        y: parent.height - height
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(hazes.horizon.r, hazes.horizon.g, hazes.horizon.b, 0) }
            GradientStop { position: 0.45; color: hazes.horizon }
            GradientStop { position: 1; color: hazes.horizon }
        }
    }
}

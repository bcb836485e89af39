import QtQuick
import Qt5Compat.GraphicalEffects

// A scroll view's content faded out over `topFade` at its top edge and
// `bottomFade` at its bottom. Read from its file when the view's layer first
// turns on (LayerEffectFile).
OpacityMask {
    id: faded

    property real topFade: 0
    property real bottomFade: 0

    maskSource: mask

    // Clear where the content is hidden, black where it shows.
    Column {
        id: mask
        visible: false
        width: faded.width
        height: faded.height
        Rectangle {
            width: parent.width
            height: faded.topFade
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: "black" }
            }
        }
        Rectangle {
            width: parent.width
            height: Math.max(0, faded.height - faded.topFade - faded.bottomFade)
            color: "black"
        }
        Rectangle {
            width: parent.width
            height: faded.bottomFade
            gradient: Gradient {
                GradientStop { position: 0; color: "black" }
                GradientStop { position: 1; color: "transparent" }
            }
        }
    }
}

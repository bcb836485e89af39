import QtQuick
import Qt5Compat.GraphicalEffects

// A layer's content cut to a rectangle of its own size with round corners of
// `radius`. Read from its file when the layer first turns on (LayerEffectFile).
OpacityMask {
    id: cut

    property real radius: 0

    maskSource: Rectangle {
        width: cut.width
        height: cut.height
        radius: cut.radius
    }
}

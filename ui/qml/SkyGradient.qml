import QtQuick
import Brenvix

// A tall sky: the 13 samples of the sky's gradient, top to bottom.
Rectangle {
    id: root
    required property SkyColors sky

    implicitWidth: 320
    implicitHeight: 180
    // Drawn blended, as the rounded and translucent surfaces over it are:
    // drawn opaque it needs a pixel program of its own, which Mesa's
    // software renderer compiles at a first start, and neither window's
    // first frame has another opaque fill. Its edges lie on whole pixels,
    // so the picture is the same.
    antialiasing: true
    // The sky's colours read once for the 13 stops (each read of the list
    // makes all of its colours anew).
    readonly property var colors: root.sky.gradient
    gradient: Gradient {
        GradientStop { position: 0/12; color: root.colors[0] }
        GradientStop { position: 1/12; color: root.colors[1] }
        GradientStop { position: 2/12; color: root.colors[2] }
        GradientStop { position: 3/12; color: root.colors[3] }
        GradientStop { position: 4/12; color: root.colors[4] }
        GradientStop { position: 5/12; color: root.colors[5] }
        GradientStop { position: 6/12; color: root.colors[6] }
        GradientStop { position: 7/12; color: root.colors[7] }
        GradientStop { position: 8/12; color: root.colors[8] }
        GradientStop { position: 9/12; color: root.colors[9] }
        GradientStop { position: 10/12; color: root.colors[10] }
        GradientStop { position: 11/12; color: root.colors[11] }
        GradientStop { position: 12/12; color: root.colors[12] }
    }
}

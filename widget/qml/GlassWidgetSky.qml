import QtQuick
import QtQuick.Shapes

// The glass look's sky: the phase's gradient and, outside the night, the
// sun's glow on its arc.
Item {
    id: sky
    required property var entry
    clip: true
    Column {
        anchors.fill: parent
        Repeater {
            model: Math.max(0, sky.entry.skyStops.length - 1)
            delegate: Rectangle {
                required property int index
                readonly property var from: sky.entry.skyStops[index]
                readonly property var to: sky.entry.skyStops[index + 1]
                width: sky.width
                height: Math.ceil(sky.height * (to.position - from.position))
                gradient: Gradient {
                    GradientStop { position: 0; color: from.color }
                    GradientStop { position: 1; color: to.color }
                }
            }
        }
    }
    Shape {
        visible: sky.entry.glow
        width: sky.entry.m.glowSize
        height: sky.entry.m.glowSize
        x: sky.entry.glowX - width / 2
        y: sky.entry.glowY - height / 2
        opacity: sky.entry.glowOpacity
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: sky.entry.m.glowSize / 2
                centerY: sky.entry.m.glowSize / 2
                centerRadius: sky.entry.m.glowSize / 2
                focalX: centerX
                focalY: centerY
                focalRadius: sky.entry.m.glowInner
                GradientStop { position: 0; color: sky.entry.glowColor }
                GradientStop { position: 1; color: sky.entry.glowClear }
            }
            PathAngleArc {
                centerX: sky.entry.m.glowSize / 2
                centerY: sky.entry.m.glowSize / 2
                radiusX: sky.entry.m.glowSize / 2
                radiusY: sky.entry.m.glowSize / 2
                startAngle: 0
                sweepAngle: 360
            }
        }
    }
}

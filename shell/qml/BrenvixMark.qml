import QtQuick
import QtQuick.Shapes
import Brenvix

// The app's mark: a sun rising over two lines of water, filling the
// rectangle it is given, in one colour.
Shape {
    id: root
    property color color: "white"

    Accessible.ignored: true

    ShapePath {
        strokeWidth: 0
        strokeColor: "transparent"
        fillColor: root.color
        // The sun: a half disc standing on the upper line.
        startX: root.width * 0.18; startY: root.height * 0.62
        PathArc {
            x: root.width * 0.82; y: root.height * 0.62
            radiusX: root.width * 0.32; radiusY: root.height * 0.32
            useLargeArc: false
        }
        PathLine { x: root.width * 0.18; y: root.height * 0.62 }
    }
    ShapePath {
        strokeColor: root.color
        strokeWidth: Math.max(1, root.height * 0.09)
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        startX: root.width * 0.06; startY: root.height * 0.74
        PathLine { x: root.width * 0.94; y: root.height * 0.74 }
        PathMove { x: root.width * 0.26; y: root.height * 0.9 }
        PathLine { x: root.width * 0.74; y: root.height * 0.9 }
    }
}

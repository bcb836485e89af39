import QtQuick
import QtQuick.Shapes
import Brenvix

// The app's mark in one colour: the half sun on its horizon over a long and
// a short bar of water, drawn on the mark's 24-unit grid centred in the
// rectangle it is given and sized by its shorter side (shared/BrandMark.h).
Shape {
    id: root
    property color color: "white"

    Accessible.ignored: true

    ShapePath {
        strokeWidth: -1
        strokeColor: "transparent"
        fillColor: root.color
        PathSvg { path: Kit.markPath(root.width, root.height) }
    }
}

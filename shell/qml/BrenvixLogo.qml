import QtQuick
import QtQuick.Shapes
import Brenvix

// The app's logo, `size` points square: the mark's dome in the sun colour
// under its two bars in the water colour. Read out as the app's name.
Shape {
    id: root
    property real size: 20

    width: size
    height: size
    Accessible.role: Accessible.Graphic
    Accessible.name: Kit.markName()

    ShapePath {
        strokeWidth: -1
        strokeColor: "transparent"
        fillColor: Kit.markSun()
        PathSvg { path: Kit.markDomePath(root.size, root.size) }
    }
    ShapePath {
        strokeWidth: -1
        strokeColor: "transparent"
        fillColor: Kit.markWater()
        PathSvg { path: Kit.markBarsPath(root.size, root.size) }
    }
}

import QtQuick
import Brenvix

// The background of the before/after tray and of its folded line: in the
// glass look a tinted glass shape with rounded corners, inset from the
// panel's sides and foot by `inset`; otherwise the tray surface with a
// rule along its top edge. Fills its parent.
//   TrayFill { anchors.fill: parent; inset: 12; radius: 16 }
Item {
    id: root

    property real inset: 0
    property real radius: 0

    // Made only in the glass look.
    Loader {
        active: Environment.glassSea
        x: root.inset
        width: root.width - 2 * root.inset
        height: root.height - root.inset
        sourceComponent: GlassTint {
            kind: GlassSurface.Tray
            radius: root.radius
        }
    }

    Rectangle {
        visible: !Environment.glassSea
        anchors.fill: parent
        color: Paper.traySurface
        Rectangle {
            width: parent.width
            height: 1
            color: Paper.rule
        }
    }
}

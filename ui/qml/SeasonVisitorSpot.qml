import QtQuick
import Brenvix

// The seasonal figure a scene paints on its sand, as an element over where
// it stands: its label for assistive technology and its tooltip under the
// pointer. Nothing while no figure stands there.
//   SeasonVisitorSpot { visitor: scene.visitor }
Item {
    id: root
    required property var visitor
    readonly property bool standing: visitor.label !== undefined

    visible: standing
    x: visitor.x || 0
    y: visitor.y || 0
    width: visitor.width || 0
    height: visitor.height || 0
    Accessible.role: Accessible.Graphic
    Accessible.name: visitor.label || ""
    HoverHandler { id: hover }
    KitToolTip { text: root.visitor.tip || ""; shown: root.standing && hover.hovered }
}

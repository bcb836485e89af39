import QtQuick
import Brenvix

// The frame of one of the panel's parts, as its look says: the part on a
// glass surface (a flat fill for now) with a shadow, cut to its rounded
// shape, or with a divider across its top, and the padding around it; a look
// with none of these leaves the part as it is. The part fills the frame less
// the padding.
//   PanelSurfaceFrame { surface: PanelSurfaceLook.PageCard; on: ...; Page { } }
Item {
    id: root

    default property alias content: body.data
    property alias surface: look.surface
    property alias on: look.on
    property alias inPane: look.inPane

    readonly property Item part: body.children.length > 0 ? body.children[0] : null
    implicitWidth: (part ? part.implicitWidth : 0) + look.leadingPadding + look.trailingPadding
    implicitHeight: (part ? part.implicitHeight : 0) + look.topPadding + look.bottomPadding

    PanelSurfaceLook {
        id: look
        glassSea: Environment.glassSea
    }

    GlassShadow {
        visible: look.drawn
        anchors.fill: body
        anchors.margins: -reach
        cornerRadius: look.radius
        shadowOpacity: look.shadow.a
        shadowRadius: look.shadowRadius
        shadowY: look.shadowY
    }
    GlassSurface {
        visible: look.drawn
        anchors.fill: body
        kind: look.glassKind
        radius: look.radius
    }
    Item {
        id: body
        x: look.leadingPadding
        y: look.topPadding
        width: root.width - look.leadingPadding - look.trailingPadding
        height: root.height - look.topPadding - look.bottomPadding
        clip: look.drawn
        // Cut at the glass shape's round corners where the scene graph has
        // shaders; the software renderer cuts it at the square edge, and so
        // does the window's first frame (the layer comes with the next).
        layer.enabled: look.drawn && GraphicsInfo.api !== GraphicsInfo.Software && body.WindowWatch.firstFrameShown
        layer.effect: Component {
            LayerEffectFile {
                file: Qt.resolvedUrl("../../ui/qml/RoundCutEffect.qml")
                values: ({ radius: look.radius })
            }
        }
    }
    Rectangle {
        visible: look.topLine
        x: body.x + look.lineInset
        y: body.y
        width: body.width - 2 * look.lineInset
        height: look.lineHeight
        color: Paper.rule
    }
}

import QtQuick
import Qt5Compat.GraphicalEffects
import Brenvix

// A floating glass panel: the content clipped to a rounded rectangle on a
// pane of glass, with a soft shadow below.
Item {
    id: root

    default property alias content: body.data

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    GlassLook {
        id: glass
        kind: GlassLook.Pane
    }
    CardSurface {
        anchors.fill: parent
        anchors.margins: -margin
        fill: glass.fill
        radii: [CardKit.paneRadius]
        shadow: CardKit.paneShadow
        shadowRadius: CardKit.paneShadowRadius
        shadowY: CardKit.paneShadowY
    }
    Item {
        id: body
        anchors.fill: parent
        clip: true
        // Rounded corners where the scene graph has shaders; else the
        // content is cut at the square edge.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: body.width
                height: body.height
                radius: CardKit.paneRadius
            }
        }
    }
}

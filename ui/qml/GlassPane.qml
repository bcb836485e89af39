import QtQuick
import Brenvix

// A floating glass pane: the content clipped to its rounded rectangle on a
// pane surface, with its shadow kept outside the pane.
Item {
    id: root

    default property alias content: body.data

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    PaneShadow {
        anchors.fill: parent
    }
    GlassSurface {
        anchors.fill: parent
        kind: GlassSurface.Pane
        radius: CardKit.paneRadius
    }
    Item {
        id: body
        anchors.fill: parent
        clip: true
        // Rounded corners where the scene graph has shaders; else the
        // content is cut at the square edge. The window's first frame cuts
        // it there too: the layer's offscreen drawing comes with the next.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && body.WindowWatch.firstFrameShown
        layer.effect: Component {
            LayerEffectFile {
                file: Qt.resolvedUrl("RoundCutEffect.qml")
                values: ({ radius: CardKit.paneRadius })
            }
        }
    }
}

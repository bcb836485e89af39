import QtQuick
import Brenvix

// Fades a scroll view out at its top edge while content lies scrolled away
// above, and at its bottom edge while more lies below. The scroll view is
// the content; `flickable` names it:
//   ScrollEdgeFades { flickable: list; ListView { id: list; anchors.fill: parent } }
// Where the scene graph has no shaders (the software renderer) the edges are
// faded into `backdrop`, the colour behind the view, instead. The window's
// first frame shows the edges unfaded: the masking layer comes with the next.
Item {
    id: root

    property Flickable flickable
    property color backdrop: Theme.windowPaper
    // The fades' heights; a view with fades of its own sets them.
    property real topFade: fades.top
    property real bottomFade: fades.bottom
    default property alias content: body.data

    readonly property bool masked: GraphicsInfo.api !== GraphicsInfo.Software
    // The mask's layer comes once the view is made: a layer turned on while
    // the items are still being made and sized (a page with anchors on
    // every side, say) takes the view down.
    property bool made: false
    Component.onCompleted: made = true

    ScrollFadeLook {
        id: fades
        offset: root.flickable ? root.flickable.contentY - root.flickable.originY : 0
        contentHeight: root.flickable ? root.flickable.contentHeight : 0
        viewHeight: root.flickable ? root.flickable.height : 0
    }

    // The fades move with the view's sizes, and so does whether a layer is
    // wanted: it turns on or off on the next turn of the event loop, never
    // inside the sizing that moved it. A layer turned off while the body's
    // size is being handed round is still told that size, with nothing left
    // to size, and takes the view down.
    readonly property bool wantsLayer: root.made && root.masked && (root.topFade > 0 || root.bottomFade > 0)
                                       && body.WindowWatch.firstFrameShown
    property bool layered: false
    onWantsLayerChanged: Qt.callLater(root.followLayer)
    function followLayer() { root.layered = root.wantsLayer }

    Item {
        id: body
        anchors.fill: parent
        layer.enabled: root.layered
        // The mask comes from its file as the layer first turns on.
        layer.effect: Component {
            LayerEffectFile {
                file: Qt.resolvedUrl("EdgeFadeEffect.qml")
                values: ({ topFade: root.topFade, bottomFade: root.bottomFade })
            }
        }
    }

    // The same fades laid over the content in the backdrop's colour, made
    // only where the scene graph has no shaders.
    Loader {
        active: !root.masked
        sourceComponent: Item {
            Rectangle {
                visible: root.topFade > 0
                width: root.width
                height: root.topFade
                gradient: Gradient {
                    GradientStop { position: 0; color: root.backdrop }
                    GradientStop { position: 1; color: Qt.rgba(root.backdrop.r, root.backdrop.g, root.backdrop.b, 0) }
                }
            }
            Rectangle {
                visible: root.bottomFade > 0
                y: root.height - height
                width: root.width
                height: root.bottomFade
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(root.backdrop.r, root.backdrop.g, root.backdrop.b, 0) }
                    GradientStop { position: 1; color: root.backdrop }
                }
            }
        }
    }
}

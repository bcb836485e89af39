import QtQuick
import Brenvix

// A list row that can wash out as it leaves: as `wash` goes from 0 to 1 it
// fades, drifts to the right and blurs (a still row only fades). Rows that
// leave with the WashOut transition have a WashRow as their delegate's root.
// The row is as large as it is given (its content does not size it). Once
// it leaves (the transition marks it `leaving`) what it holds takes no
// click, key or focus: it acts on an item that is gone.
Item {
    id: root

    property real wash: 0
    property bool still: false
    property bool leaving: false
    default property alias content: body.data

    readonly property var washed: CardKit.washedOut(still)

    // A list that keeps its rows for reuse (reuseItems) keeps one that
    // washed out too: given another row, it stands whole again.
    ListView.onReused: {
        wash = 0
        leaving = false
    }

    opacity: 1 - wash * (1 - washed.opacity)

    Item {
        id: body
        width: root.width
        height: root.height
        enabled: !root.leaving
        transform: Translate { x: root.wash * root.washed.offsetX }
        // Blurred through the scene graph's shaders, where it has them; the
        // blur's file is read as the first row washes out.
        layer.enabled: root.wash > 0 && root.washed.blur > 0 && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: Component {
            LayerEffectFile {
                file: Qt.resolvedUrl("WashBlurEffect.qml")
                values: ({ radius: root.wash * root.washed.blur })
            }
        }
    }
}

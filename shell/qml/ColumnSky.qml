import QtQuick
import Brenvix

// The sky band at the top of a column: the sky of `moment` (a Date), top to
// bottom, unless clear (then nothing is drawn and the content still lies
// over the band); the caller's content (its children) sits over it, padded
// 22 at the sides and 12 at the bottom, and draws its text in `ink`, the
// colour that reads well on that sky. Without a moment the band is the
// sea's wash and the ink the paper's.
// Still missing: the horizon haze, the stars at night and the scene that
// hangs below the band while the list is clear.
Item {
    id: root

    property bool clear: false
    property var moment: null
    readonly property bool timed: moment !== null && moment !== undefined
    readonly property color ink: timed ? sky.headerInk : Paper.ink
    default property alias content: area.data

    implicitHeight: 108
    clip: true

    SkyColors {
        id: sky
        moment: root.timed ? root.moment : new Date(0)
    }
    Rectangle {
        anchors.fill: parent
        visible: !root.clear && !root.timed
        color: Paper.seaWash
    }
    Rectangle {
        anchors.fill: parent
        visible: !root.clear && root.timed
        gradient: Gradient {
            GradientStop { position: 0; color: sky.band[0] }
            GradientStop { position: 0.5; color: sky.band[1] }
            GradientStop { position: 1; color: sky.band[2] }
        }
    }
    Item {
        id: area
        x: 22
        width: Math.max(0, root.width - 44)
        height: Math.max(0, root.height - 12)
    }
}

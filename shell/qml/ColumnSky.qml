import QtQuick
import Brenvix

// The sky band at the top of a column: the sky of `moment` (a Date), top to
// bottom, unless clear (then nothing is drawn and the content still lies
// over the band); the caller's content (its children) sits over it, padded
// 22 at the sides and 12 at the bottom, and draws its text in `ink`, the
// colour that reads well on that sky, over the horizon haze that rises
// behind the words (the smallest wash that keeps them readable). Without a
// moment the band is the sea's wash and the ink the paper's. Given a day
// column's `view`, the band follows the model's clock instead: its sky, haze
// and ink, the stars at night and, while the list is clear, the
// sky-and-shore scene hanging below the band (with the room for it).
Item {
    id: root

    property bool clear: false
    property var moment: null
    property ColumnSkyView view: null
    readonly property bool timed: moment !== null && moment !== undefined
    readonly property bool following: view !== null
    readonly property color ink: following ? view.ink : timed ? sky.headerInk : Paper.ink
    default property alias content: area.data

    implicitHeight: 108 + (following ? view.spaceBelow : 0)

    Binding { target: root.view; when: root.following; property: "dark"; value: Appearance.dark }
    Binding { target: root.view; when: root.following; property: "increaseContrast"; value: Appearance.highContrast }
    Binding { target: root.view; when: root.following; property: "clear"; value: root.clear }

    SkyColors {
        id: sky
        moment: root.timed ? root.moment : new Date(0)
    }

    Item {
        id: band
        width: parent.width
        height: 108
        clip: true

        Rectangle {
            anchors.fill: parent
            visible: !root.clear && !root.timed && !root.following
            color: Paper.seaWash
        }
        Rectangle {
            anchors.fill: parent
            visible: !root.clear && root.timed && !root.following
            gradient: Gradient {
                GradientStop { position: 0; color: sky.band[0] }
                GradientStop { position: 0.5; color: sky.band[1] }
                GradientStop { position: 1; color: sky.band[2] }
            }
        }
        Rectangle {
            anchors.fill: parent
            visible: root.following && root.view.sky.length >= 3
            gradient: Gradient {
                GradientStop { position: 0; color: root.following && root.view.sky.length >= 3 ? root.view.sky[0] : "transparent" }
                GradientStop { position: 0.5; color: root.following && root.view.sky.length >= 3 ? root.view.sky[1] : "transparent" }
                GradientStop { position: 1; color: root.following && root.view.sky.length >= 3 ? root.view.sky[2] : "transparent" }
            }
        }
        HorizonHaze {
            anchors.fill: parent
            visible: !root.clear && (root.timed || root.following)
            now: root.following ? root.view.now : root.timed ? root.moment : new Date(0)
            whiteInk: root.following ? root.view.whiteInk : sky.whiteInk
        }
        StarField {
            anchors.fill: parent
            visible: root.following && root.view.stars > 0
            count: root.following ? root.view.stars : 0
            opacity: root.following ? root.view.starOpacity : 0
        }
        Item {
            id: area
            x: 22
            width: Math.max(0, root.width - 44)
            height: Math.max(0, band.height - 12)
        }
    }

    // The scene fades in as the list clears and out as it fills again, kept
    // until its fade has ended.
    Loader {
        id: scene
        objectName: "columnSkyScene"
        readonly property bool wanted: root.following && root.view.scene
        y: band.height
        width: root.width
        height: root.following ? root.view.sceneHeight : 0
        active: wanted || opacity > 0
        opacity: wanted ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        sourceComponent: ShoreScene {
            sky: root.view.sceneSky
            showsSun: false
            horizonAt: root.view.horizonAt
            showsShells: false
            startsOut: root.view.sceneStartsOut
            shells: root.view.sceneShells
        }
    }
}

import QtQuick
import Brenvix

// The sky and sea behind the glass look: the sky of the hour, the sea at
// `vesk` (moving for 10 s after it comes on screen and after each change of
// height, then resting), the sun or moon over it and, with `beach` on, the
// beach in place of the sea. Draws only; hidden from accessibility.
// Each showing may bring a surprise (birds in the sky, or a fish, a dolphin
// or a whale surfacing once in the sea), and the water rings where it is
// clicked and glows under the pointer at night.
// The main window, the to-do window and onboarding lay it behind their
// content.
Item {
    id: root
    property bool beach: false
    property bool welcoming: false
    // The sea's height (0 to 1) and whether it shows (Today's home).
    property real vesk: 0
    property bool seaShown: true
    // The morning's plan is due: the sun rises.
    property bool morning: false
    // The beach's inputs: the list clear, the things closed today, the shells.
    property bool clear: false
    // Nothing needs the user and no page covers the list: the sea lies still
    // for a surprise.
    property bool listClear: false
    property int closedToday: 0
    property var shells: []
    property date now: new Date()

    readonly property bool awake: root.WindowWatch.inUse && !Appearance.stillScenes

    Accessible.ignored: true
    Component.onCompleted: {
        light.appeared()
        showing.appeared()
    }

    SeaSurprise {
        id: showing
        clear: root.listClear
    }

    SkyColors {
        id: sky
        moment: root.now
    }
    SkyLightModel {
        id: light
        now: root.now
        dark: Appearance.dark
        width: root.width
        height: root.height
        band: root.beach ? -1 : 108
        horizon: root.beach ? 0.42 * root.height : root.height * 0.86
        morning: root.morning
        reduceMotion: Appearance.stillScenes
    }
    Lively {
        id: lively
        inUse: root.WindowWatch.inUse
        reduceMotion: Appearance.stillScenes
        length: 10
        trigger: root.vesk
    }

    // The beach comes and goes over 0.35 s eased in and out, at once under
    // reduced motion; the sea comes and goes with the home page in the
    // change motion.
    property real beachShown: beach ? 1 : 0
    Behavior on beachShown {
        enabled: !Appearance.reduceMotion
        NumberAnimation { duration: sea.beachChange; easing.type: Easing.InOutQuad }
    }
    property real homeShown: seaShown ? 1 : 0
    Behavior on homeShown {
        NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
    }

    SkyGradient {
        id: skyGradient
        anchors.fill: parent
        sky: sky
    }

    // Hidden while fully faded: a beach there as the window opens starts its
    // fade at the first frame, which would paint its picture only to lay it
    // clear. Made from its file once the beach is on and its fade has begun
    // to show it, so that a sky over the sea does not read the beach's views
    // at all, and a window whose beach comes as it opens makes it after its
    // first frame rather than before it.
    // Kept while it fades out, as the sea fades back in.
    Loader {
        anchors.fill: parent
        active: opacity > 0
        visible: opacity > 0
        opacity: root.beachShown
        Component.onCompleted: setSource("GlassSeaBeach.qml", {
            clear: Qt.binding(() => !root.welcoming && root.clear),
            now: Qt.binding(() => root.now),
            season: Qt.binding(() => light.season),
            closedToday: Qt.binding(() => root.closedToday),
            shells: Qt.binding(() => root.shells)
        })
    }

    GlassSea {
        id: sea
        anchors.fill: parent
        visible: opacity > 0
        vesk: root.vesk
        moving: lively.lively && root.awake
        horizon: skyGradient.colors.length > 0 ? skyGradient.colors[skyGradient.colors.length - 1] : "#4f74b0"
        night: sky.phase === 3
        lightAt: light.lightAt
        // It fades out as the beach comes, and in as the beach goes; and in
        // and out with the home page.
        opacity: root.homeShown * (1 - root.beachShown)
    }

    GlassSkyHaze {
        width: parent.width
        height: parent.height
        now: root.now
        skyHeight: root.height
    }
    SkyLife {
        width: parent.width
        height: 0.5 * root.height
        now: root.now
        phase: light.dayPhase
        dark: Appearance.dark
        birds: showing.birds
        fireworks: light.newYear
        reduceMotion: Appearance.stillScenes
        inUse: root.WindowWatch.inUse
    }

    // The sun by day, and the moon at night while it is up: each made the
    // first time it shows, so that a scene drawn by night makes no sun and
    // one by day no moon.
    FirstNeedLoader {
        needed: light.sunShown
        visible: light.sunShown
        x: light.x - width / 2
        y: light.y - height / 2
        width: light.haloSize
        height: light.haloSize
        sourceComponent: Item {
            transform: [
                Translate { id: rise },
                Translate { id: dip }
            ]
            SequentialAnimation {
                id: sunrise
                PropertyAction { target: rise; property: "y"; value: light.riseDrop }
                PauseAnimation { duration: light.riseHold }
                NumberAnimation {
                    target: rise; property: "y"; to: 0
                    duration: light.riseSettle; easing.type: Easing.OutCubic
                }
            }
            SequentialAnimation {
                id: sunDip
                PropertyAction { target: dip; property: "y"; value: 0 }
                NumberAnimation {
                    target: dip; property: "y"; to: light.dipDepth
                    duration: light.dipDown; easing.type: Easing.InOutCubic
                }
                NumberAnimation {
                    target: dip; property: "y"; to: 0
                    duration: light.dipBack; easing.type: Easing.OutBack
                }
            }
            Connections {
                target: light
                function onRisesChanged() { sunrise.restart() }
                function onDipsChanged() { sunDip.restart() }
            }
            // Scenes coming to stand still end a rise or a dip where it ends.
            Connections {
                target: Appearance
                function onChanged() {
                    if (Appearance.stillScenes) {
                        sunrise.complete()
                        sunDip.complete()
                    }
                }
            }
            TapHandler {
                // Only within the halo's circle less 30 all round.
                onTapped: (eventPoint) => {
                    const dx = eventPoint.position.x - light.haloSize / 2
                    const dy = eventPoint.position.y - light.haloSize / 2
                    if (Math.hypot(dx, dy) <= light.sunHit / 2)
                        light.sunTapped()
                }
            }
            SunHalo {
                anchors.fill: parent
                glow: light.glow
                disc: light.discSize
            }
            Rectangle {
                anchors.centerIn: parent
                width: light.discSize
                height: light.discSize
                radius: width / 2
                color: light.disc
            }
        }
    }
    FirstNeedLoader {
        needed: light.moonShown
        visible: light.moonShown
        x: light.x - width / 2
        y: light.y - height / 2
        width: light.moonSize
        height: light.moonSize
        sourceComponent: MoonView {
            size: light.moonSize
            phase: light.moonPhase
            southern: light.southern
            // The moon's phase by name, under the pointer.
            HoverHandler { id: moonHover }
            KitToolTip { text: light.moonHelp; shown: moonHover.hovered }
        }
    }

    WaterTouches {
        anchors.fill: parent
        beach: root.beach
        waterline: sea.waterline
        night: sky.phase === 3
        inUse: root.WindowWatch.inUse
        reduceMotion: Appearance.reduceMotion
        Accessible.ignored: true
    }
    // The sea's creature of this showing: each visit is a new view.
    Repeater {
        model: !root.beach && showing.seaVisitor >= 0 ? [showing.visits] : []
        SeaVisitor {
            width: root.width
            height: root.height
            surprise: showing.seaVisitor
            waterline: sea.waterline
            lightAt: light.lightAt
            phase: light.dayPhase
            dark: Appearance.dark
            inUse: root.WindowWatch.inUse
            reduceMotion: Appearance.stillScenes
            Accessible.ignored: true
        }
    }
}

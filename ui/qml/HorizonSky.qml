import QtQuick
import Brenvix

// The sky of the day views' header (HorizonHeader.qml) and what lies on it:
// the sky of the moment, its haze, its life, the sun or the moon on its arc
// and the dark scheme's horizon line, all from the header's model, which
// is told of taps on the sun.
Item {
    id: sky
    required property HorizonHeaderModel header

    Rectangle {
        anchors.fill: parent
        visible: sky.header.sky.length >= 3
        gradient: Gradient {
            GradientStop { position: 0; color: sky.header.sky.length >= 3 ? sky.header.sky[0] : "transparent" }
            GradientStop { position: 0.5; color: sky.header.sky.length >= 3 ? sky.header.sky[1] : "transparent" }
            GradientStop { position: 1; color: sky.header.sky.length >= 3 ? sky.header.sky[2] : "transparent" }
        }
    }
    HorizonHaze {
        anchors.fill: parent
        now: sky.header.now
        whiteInk: sky.header.whiteInk
    }
    SkyLife {
        anchors.fill: parent
        now: sky.header.now
        phase: sky.header.dayPhase
        dark: Appearance.dark
        birds: sky.header.birds
        fireworks: sky.header.fireworks
        reduceMotion: Appearance.stillScenes
        inUse: sky.WindowWatch.inUse
        remembers: sky.header.remembers
        Accessible.ignored: true
    }

    Item {
        id: sun
        visible: sky.header.sunShown
        width: sky.header.sunBox
        height: sky.header.sunBox
        x: sky.header.bodyX - width / 2
        y: sky.header.bodyY - height / 2 + rise.offset + dip.offset
        Accessible.ignored: true

        QtObject { id: rise; property real offset: 0 }
        QtObject { id: dip; property real offset: 0 }

        HorizonSun {
            anchors.fill: parent
            core: sky.header.sunCore
            glow: sky.header.sunGlow
        }
        MouseArea {
            anchors.centerIn: parent
            width: sky.header.sunHit
            height: sky.header.sunHit
            // A click dips the sun; with motion reduced it does nothing.
            cursorShape: sky.header.reduceMotion ? Qt.ArrowCursor : Qt.PointingHandCursor
            onClicked: sky.header.sunClicked()
        }
        SequentialAnimation {
            id: sunrise
            PropertyAction { target: rise; property: "offset"; value: sky.header.sunriseDrop }
            PauseAnimation { duration: sky.header.riseHold }
            NumberAnimation {
                target: rise; property: "offset"; to: 0
                duration: sky.header.riseSettle; easing.type: Easing.OutCubic
            }
        }
        SequentialAnimation {
            id: sunDip
            PropertyAction { target: dip; property: "offset"; value: 0 }
            NumberAnimation {
                target: dip; property: "offset"; to: sky.header.dipDepth
                duration: sky.header.dipDown; easing.type: Easing.InOutCubic
            }
            NumberAnimation {
                target: dip; property: "offset"; to: 0
                duration: sky.header.dipBack; easing.type: Easing.OutBack
            }
        }
        Connections {
            target: sky.header
            function onRisesChanged() { sunrise.restart() }
            function onDipsChanged() { sunDip.restart() }
        }
    }

    MoonView {
        visible: sky.header.moonShown
        width: 3.2 * sky.header.moonSize
        height: width
        x: sky.header.bodyX - width / 2
        y: sky.header.bodyY - height / 2
        size: sky.header.moonSize
        phase: sky.header.moonPhase
        southern: sky.header.southern
        Accessible.ignored: true
        // Its help: the phase in words.
        HoverHandler { id: moonHover }
        KitToolTip { text: sky.header.moonLabel; shown: moonHover.hovered }
    }

    Rectangle {
        visible: sky.header.horizonLine
        width: parent.width
        height: sky.header.horizonLineHeight
        y: parent.height - 0.5 - height / 2
        color: Qt.rgba(1, 1, 1, 0.12)
    }
}

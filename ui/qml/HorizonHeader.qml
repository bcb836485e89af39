import QtQuick
import Brenvix

// The band of sky at the top of the day views (ui/HorizonHeader.h): the sky
// of the moment, its haze, its life, the sun or the moon on its arc, the
// dark scheme's horizon line and the two lines of words in the lower
// leading corner; while the list is clear, the sea scene with today's
// shells hangs below. Everything drawn comes from the header's model; the
// view only measures its width and where its words end.
Item {
    id: root
    required property HorizonHeaderModel header

    implicitHeight: header.fullHeight
    height: implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: header.accessibleName
    Accessible.description: header.accessibleValue

    Binding { target: root.header; property: "width"; value: root.width }
    Binding { target: root.header; property: "dark"; value: Appearance.dark }
    Binding { target: root.header; property: "increaseContrast"; value: Appearance.highContrast }
    Binding { target: root.header; property: "reduceMotion"; value: Appearance.stillScenes }
    Component.onCompleted: header.appeared()

    Item {
        id: band
        width: root.width
        height: root.header.bandHeight
        clip: true

        // The sky and what lies on it; a header of words alone makes none
        // of it until it shows the sky.
        FirstNeedLoader {
            anchors.fill: parent
            needed: !root.header.wordsOnly
            visible: !root.header.wordsOnly
            sourceComponent: Item {
                Rectangle {
                    anchors.fill: parent
                    visible: root.header.sky.length >= 3
                    gradient: Gradient {
                        GradientStop { position: 0; color: root.header.sky.length >= 3 ? root.header.sky[0] : "transparent" }
                        GradientStop { position: 0.5; color: root.header.sky.length >= 3 ? root.header.sky[1] : "transparent" }
                        GradientStop { position: 1; color: root.header.sky.length >= 3 ? root.header.sky[2] : "transparent" }
                    }
                }
                HorizonHaze {
                    anchors.fill: parent
                    now: root.header.now
                    whiteInk: root.header.whiteInk
                }
                SkyLife {
                    anchors.fill: parent
                    now: root.header.now
                    phase: root.header.dayPhase
                    dark: Appearance.dark
                    birds: root.header.birds
                    fireworks: root.header.fireworks
                    reduceMotion: Appearance.stillScenes
                    inUse: root.WindowWatch.inUse
                    remembers: root.header.remembers
                    Accessible.ignored: true
                }

                Item {
                    id: sun
                    visible: root.header.sunShown
                    width: root.header.sunBox
                    height: root.header.sunBox
                    x: root.header.bodyX - width / 2
                    y: root.header.bodyY - height / 2 + rise.offset + dip.offset
                    Accessible.ignored: true

                    QtObject { id: rise; property real offset: 0 }
                    QtObject { id: dip; property real offset: 0 }

                    HorizonSun {
                        anchors.fill: parent
                        core: root.header.sunCore
                        glow: root.header.sunGlow
                    }
                    MouseArea {
                        anchors.centerIn: parent
                        width: root.header.sunHit
                        height: root.header.sunHit
                        onClicked: root.header.sunClicked()
                    }
                    SequentialAnimation {
                        id: sunrise
                        PropertyAction { target: rise; property: "offset"; value: root.header.sunriseDrop }
                        PauseAnimation { duration: root.header.riseHold }
                        NumberAnimation {
                            target: rise; property: "offset"; to: 0
                            duration: root.header.riseSettle; easing.type: Easing.OutCubic
                        }
                    }
                    SequentialAnimation {
                        id: sunDip
                        PropertyAction { target: dip; property: "offset"; value: 0 }
                        NumberAnimation {
                            target: dip; property: "offset"; to: root.header.dipDepth
                            duration: root.header.dipDown; easing.type: Easing.InOutCubic
                        }
                        NumberAnimation {
                            target: dip; property: "offset"; to: 0
                            duration: root.header.dipBack; easing.type: Easing.OutBack
                        }
                    }
                    Connections {
                        target: root.header
                        function onRisesChanged() { sunrise.restart() }
                        function onDipsChanged() { sunDip.restart() }
                    }
                }

                MoonView {
                    visible: root.header.moonShown
                    width: 3.2 * root.header.moonSize
                    height: width
                    x: root.header.bodyX - width / 2
                    y: root.header.bodyY - height / 2
                    size: root.header.moonSize
                    phase: root.header.moonPhase
                    southern: root.header.southern
                    Accessible.ignored: true
                }

                Rectangle {
                    visible: root.header.horizonLine
                    width: parent.width
                    height: root.header.horizonLineHeight
                    y: parent.height - 0.5 - height / 2
                    color: Qt.rgba(1, 1, 1, 0.12)
                }
            }
        }

        Column {
            id: words
            readonly property real room: Math.max(0, root.width - 2 * root.header.sidePadding)
            readonly property real limit: root.header.wordsLimit >= 0 ? Math.min(room, root.header.wordsLimit) : room
            x: root.header.sidePadding
            y: parent.height - root.header.bottomPadding - height
            width: Math.min(limit, Math.ceil(Math.max(titleMetrics.advanceWidth, subtitleMetrics.advanceWidth)))
            spacing: root.header.lineSpacing
            // Told after the layout settles: the header's look follows where
            // the words end, and the words' limit follows the look.
            onWidthChanged: Qt.callLater(words.tellEnd)
            function tellEnd() { root.header.textEnd = width + root.header.sidePadding }
            Component.onCompleted: root.header.textEnd = width + root.header.sidePadding

            TextMetrics { id: titleMetrics; font: root.header.titleFont; text: root.header.title }
            TextMetrics { id: subtitleMetrics; font: root.header.subtitleFont; text: root.header.subtitle }

            Text {
                id: title
                width: words.width
                visible: text !== ""
                text: root.header.title
                textFormat: Text.PlainText
                color: root.header.titleInk
                font: root.header.titleFont
                wrapMode: root.header.titleOneLine ? Text.NoWrap : Text.Wrap
                maximumLineCount: root.header.titleOneLine ? 1 : 1000
                fontSizeMode: root.header.titleOneLine ? Text.HorizontalFit : Text.FixedSize
                minimumPointSize: root.header.titleFont.pointSize * 0.8
                elide: root.header.titleOneLine ? Text.ElideRight : Text.ElideNone
                Behavior on text {
                    enabled: !Appearance.reduceMotion
                    SequentialAnimation {
                        NumberAnimation { target: title; property: "opacity"; to: 0; duration: 120 }
                        PropertyAction { }
                        NumberAnimation { target: title; property: "opacity"; to: 1; duration: 180 }
                    }
                }
            }
            Text {
                id: subtitle
                width: words.width
                visible: text !== ""
                text: root.header.subtitle
                textFormat: Text.PlainText
                color: root.header.subtitleInk
                font: root.header.subtitleFont
                wrapMode: Text.Wrap
                maximumLineCount: root.header.subtitleLines
                elide: Text.ElideRight
            }
        }
    }

    // The still-water scene, made the first time the sea shows.
    FirstNeedLoader {
        id: shore
        needed: root.header.sea
        visible: root.header.sea
        y: band.height
        width: root.width
        height: root.header.seaHeight
        sourceComponent: ShoreScene {
            now: root.header.now
            sky: root.header.seaSky
            showsSun: true
            horizonAt: root.header.seaHorizonAt
            shells: root.header.shells
            showsShells: true
            surprise: root.header.seaSurprise
            season: root.header.season
            bottle: root.header.bottle
            readsBottles: true
            onOpenBottle: (bottle) => root.header.markBottleOpened(bottle.id)
            startsOut: root.header.seaStartsOut
            opacity: shore.shown ? 1 : 0
            Behavior on opacity { enabled: !Appearance.reduceMotion; NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
        }
    }
}

import QtQuick
import Brenvix

// The dictation pill: the voice wave (and, hands-free, which key finishes),
// or a one-line caption. It hangs from a notch when the panel gives it one
// (a black body that opens out of the notch, and closes into it as the pill
// leaves); else it floats, a dark capsule at the top centre. It takes no
// clicks and plays its way out when the pill leaves.
//   DictationPill { pill: <DictationPillView> }
Item {
    id: root
    required property var pill

    // It comes in as it arrives and plays its way out when the pill leaves.
    readonly property bool shownNow: pill.shown && pill.arrived
    readonly property int motionMs: pill.motionMs(Appearance.reduceMotion)
    readonly property bool atNotch: pill.notch !== null
    readonly property color ink: Qt.rgba(0.96, 0.95, 0.92, 1)

    implicitWidth: atNotch ? (notchCard.item ? notchCard.item.implicitWidth : 0) : capsule.width + 24
    implicitHeight: atNotch ? (notchCard.item ? notchCard.item.implicitHeight : 0) : 48
    // It arrives once its first frame is drawn, so that the notch opens (or
    // the capsule comes in) on screen.
    Connections {
        target: root.pill.arrived ? null : root.Window.window
        function onFrameSwapped() { Qt.callLater(root.pill.appeared) }
    }

    component PillKeyCap: Rectangle {
        property string label
        implicitWidth: Math.max(16, capText.implicitWidth + 8)
        implicitHeight: 15
        radius: 4
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.4)
        Text {
            id: capText
            anchors.centerIn: parent
            text: parent.label
            textFormat: Text.PlainText
            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.75)
            font.pointSize: 10 * Theme.pointScale
            font.weight: Font.Bold
        }
    }

    // The one line: the caption, or the wave with the hint after it.
    component PillContent: Item {
        width: root.pill.lineWidth >= 0 ? root.pill.lineWidth : captionRow.implicitWidth

        Row {
            id: captionRow
            visible: root.pill.showsCaption
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                // A long message in one line: shrunk a little, then cut.
                width: Math.min(implicitWidth, root.pill.lineWidth >= 0
                                ? root.pill.lineWidth - (pasteCap.visible ? pasteCap.width + 6 : 0) : 250)
                text: root.pill.caption
                textFormat: Text.PlainText
                color: root.ink
                font.pointSize: 12.5 * Theme.pointScale
                font.weight: Font.DemiBold
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: 10 * Theme.pointScale
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            PillKeyCap {
                id: pasteCap
                anchors.verticalCenter: parent.verticalCenter
                visible: root.pill.showsPasteKey
                label: root.pill.pasteKey
            }
        }

        Row {
            visible: !root.pill.showsCaption
            anchors.centerIn: parent
            spacing: 8

            VoiceWaveBars {
                id: wave
                mode: root.pill.mode
                count: root.pill.bars
                height: 20
                level: root.pill.level
            }
            VoiceWave {
                anchors.verticalCenter: parent.verticalCenter
                wave: wave
                visible: !root.pill.showsCaption
            }
            Item {
                visible: root.pill.showsHint
                anchors.verticalCenter: parent.verticalCenter
                width: root.pill.hintWidth
                height: 20
                Accessible.role: Accessible.StaticText
                Accessible.name: root.pill.hintLabel

                Text {
                    visible: !root.pill.hintShort
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    fontSizeMode: Text.HorizontalFit
                    minimumPointSize: 7 * Theme.pointScale
                    text: root.pill.hintText
                    textFormat: Text.PlainText
                    color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
                    font.pointSize: 11 * Theme.pointScale
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                }
                PillKeyCap {
                    visible: root.pill.hintShort
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    label: root.pill.hintKey
                }
            }
        }
    }

    Loader {
        id: notchCard
        active: root.atNotch
        anchors.horizontalCenter: parent.horizontalCenter
        sourceComponent: NotchCardFrame {
            frame: root.pill.notch
            Item {
                width: parent.width
                height: root.pill.notchLineHeight + root.pill.notchLineBelow
                PillContent {
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: root.pill.notchLineHeight
                }
            }
        }
    }

    // The floating capsule's soft shadow, made only while it shows.
    Loader {
        active: !root.atNotch && root.shownNow
        x: capsule.x
        y: capsule.y
        opacity: capsule.opacity
        sourceComponent: CardShadow {
            cardWidth: capsule.width
            cardHeight: capsule.height
            cardRadius: capsule.radius
            reach: 8
            depth: 0.3
        }
    }

    Rectangle {
        id: capsule
        visible: !root.atNotch
        anchors.horizontalCenter: parent.horizontalCenter
        y: 2
        width: line.width + 24
        height: 28
        radius: height / 2
        color: Qt.rgba(17 / 255, 17 / 255, 20 / 255, 0.94)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.11)
        transformOrigin: Item.Top
        scale: root.shownNow ? 1 : 0.9
        opacity: root.shownNow ? 1 : 0
        Behavior on scale { NumberAnimation { duration: root.motionMs; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: root.motionMs } }
        Behavior on width { NumberAnimation { duration: root.motionMs; easing.type: Easing.OutCubic } }

        PillContent {
            id: line
            anchors.centerIn: parent
            height: 28
        }
    }
}

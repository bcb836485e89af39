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
    readonly property int motionEasing: Appearance.reduceMotion ? Easing.InOutQuad : Easing.OutCubic
    // The hint shrinks to its key cap in the quick ease, whatever the motion.
    readonly property int quickMs: 150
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

    // The one line: the caption, or the wave with the hint after it. The
    // two fade into each other, and so do the hint and its short form; what
    // leaves keeps its words until it has faded.
    component PillContent: Item {
        id: content
        width: root.pill.lineWidth >= 0 ? root.pill.lineWidth : captionRow.implicitWidth

        property string caption
        property bool pasteKey: false
        property string hintText
        property string hintKey
        property string hintLabel
        property real hintWidth: 0
        Binding on caption { when: root.pill.showsCaption; value: root.pill.caption; restoreMode: Binding.RestoreNone }
        Binding on pasteKey { when: root.pill.showsCaption; value: root.pill.showsPasteKey; restoreMode: Binding.RestoreNone }
        Binding on hintText { when: root.pill.showsHint; value: root.pill.hintText; restoreMode: Binding.RestoreNone }
        Binding on hintKey { when: root.pill.showsHint; value: root.pill.hintKey; restoreMode: Binding.RestoreNone }
        Binding on hintLabel { when: root.pill.showsHint; value: root.pill.hintLabel; restoreMode: Binding.RestoreNone }
        Binding on hintWidth { when: root.pill.showsHint; value: root.pill.hintWidth; restoreMode: Binding.RestoreNone }
        Behavior on hintWidth { NumberAnimation { duration: root.quickMs; easing.type: Easing.InOutQuad } }
        // A new caption while one shows comes in with a fade of its own.
        property bool hadCaption: false
        onCaptionChanged: {
            if (hadCaption && captionRow.opacity > 0)
                captionIn.restart()
            hadCaption = caption !== ""
        }

        Row {
            id: captionRow
            opacity: root.pill.showsCaption ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: root.motionMs; easing.type: root.motionEasing } }
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Text {
                id: captionText
                NumberAnimation on opacity {
                    id: captionIn
                    running: false
                    from: 0
                    to: 1
                    duration: root.motionMs
                    easing.type: root.motionEasing
                }
                anchors.verticalCenter: parent.verticalCenter
                // A long message in one line: shrunk a little, then cut.
                width: Math.min(implicitWidth, root.pill.lineWidth >= 0
                                ? root.pill.lineWidth - (pasteCap.visible ? pasteCap.width + 6 : 0) : 250)
                text: content.caption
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
                visible: content.pasteKey
                label: root.pill.pasteKey
            }
        }

        Row {
            opacity: root.pill.showsCaption ? 0 : 1
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: root.motionMs; easing.type: root.motionEasing } }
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
            }
            Item {
                opacity: root.pill.showsHint ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: root.motionMs; easing.type: root.motionEasing } }
                anchors.verticalCenter: parent.verticalCenter
                width: content.hintWidth
                height: 20
                Accessible.role: Accessible.StaticText
                Accessible.name: content.hintLabel

                Text {
                    opacity: root.pill.hintShort ? 0 : 1
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: root.quickMs; easing.type: Easing.InOutQuad } }
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    fontSizeMode: Text.HorizontalFit
                    minimumPointSize: 7 * Theme.pointScale
                    text: content.hintText
                    textFormat: Text.PlainText
                    color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
                    font.pointSize: 11 * Theme.pointScale
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                }
                PillKeyCap {
                    opacity: root.pill.hintShort ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: root.quickMs; easing.type: Easing.InOutQuad } }
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    label: content.hintKey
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

    // Painted, so that the software renderer draws the half-point border
    // along the bottom too.
    CardSurface {
        id: capsule
        readonly property real radius: height / 2
        visible: !root.atNotch
        anchors.horizontalCenter: parent.horizontalCenter
        y: 2
        width: line.width + 24
        height: 28
        radii: [radius]
        fill: Qt.rgba(17 / 255, 17 / 255, 20 / 255, 0.94)
        borderWidth: 0.5
        border: Qt.rgba(1, 1, 1, 0.11)
        transformOrigin: Item.Top
        scale: root.shownNow ? 1 : 0.9
        opacity: root.shownNow ? 1 : 0
        // Out of sight it is blurred by 3 points, and sharpens as it comes.
        property real haze: root.shownNow ? 0 : 1
        Behavior on scale { NumberAnimation { duration: root.motionMs; easing.type: root.motionEasing } }
        Behavior on opacity { NumberAnimation { duration: root.motionMs; easing.type: root.motionEasing } }
        Behavior on haze { NumberAnimation { duration: root.motionMs; easing.type: root.motionEasing } }
        Behavior on width { NumberAnimation { duration: root.motionMs; easing.type: root.motionEasing } }
        layer.enabled: haze > 0 && opacity > 0 && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: Component {
            LayerEffectFile {
                file: Qt.resolvedUrl("../../ui/qml/WashBlurEffect.qml")
                values: ({ radius: capsule.haze * 3 })
            }
        }

        PillContent {
            id: line
            anchors.centerIn: parent
            height: 28
        }
    }
}

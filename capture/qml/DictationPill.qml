import QtQuick
import Brenvix

// The dictation pill, floating: a dark capsule at the top centre with the
// voice wave (and, hands-free, which key finishes), or a one-line caption.
// It takes no clicks and plays its way out when the pill leaves.
//   DictationPill { pill: <DictationPillView> }
Item {
    id: root
    required property var pill

    // It arrives at once; it plays its way out when the pill leaves.
    readonly property bool shownNow: pill.shown
    readonly property color ink: Qt.rgba(0.96, 0.95, 0.92, 1)

    implicitWidth: capsule.width + 24
    implicitHeight: 48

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

    Rectangle {
        id: capsule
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
        Behavior on scale { enabled: !root.shownNow; NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
        Behavior on opacity { enabled: !root.shownNow; NumberAnimation { duration: 300 } }
        Behavior on width { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

        Item {
            id: line
            anchors.centerIn: parent
            width: root.pill.lineWidth >= 0 ? root.pill.lineWidth : captionRow.implicitWidth
            height: 28

            Row {
                id: captionRow
                visible: root.pill.showsCaption
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, 250)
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
    }
}

import QtQuick
import Brenvix

// The demo of voice typing: a small screen with a menu-bar strip, the
// dictation pill hanging below it with its wave, and a mail in which the
// words appear. Drawn from the clock; still under reduced motion. Read as
// one element.
Rectangle {
    id: root
    required property VoiceDemoView demo
    implicitHeight: 250
    height: 250
    radius: 16
    color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.08)
    clip: true
    Accessible.role: Accessible.Graphic
    Accessible.name: demo.accessibleName

    Timer {
        interval: root.demo.interval
        repeat: true
        running: root.visible && !root.demo.reduceMotion
        onTriggered: root.demo.tick()
    }

    Rectangle {
        x: 40
        y: 52
        width: root.width - 80
        height: 170
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.92)
        Column {
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 12
            Text {
                Accessible.ignored: true
                text: root.demo.recipient
                textFormat: Text.PlainText
                color: "#6b6b6b"
                font.pointSize: 13 * Theme.pointScale
            }
            Rectangle {
                width: parent.width
                height: 1
                color: Qt.rgba(0.42, 0.42, 0.42, 0.12)
            }
            // The words come in with the phase's motion.
            Text {
                Accessible.ignored: true
                width: parent.width
                opacity: root.demo.body.trim().length > 0 ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
                text: root.demo.body
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "#1d1d1f"
                font.pointSize: 14.5 * Theme.pointScale
            }
        }
    }

    Rectangle {
        width: root.width
        height: 22
        color: Qt.rgba(1, 1, 1, 0.7)
    }

    Item {
        id: pill
        anchors.horizontalCenter: parent.horizontalCenter
        y: 22
        width: root.demo.pillWidth
        height: 22 + 26 + 6
        opacity: root.demo.showsPill ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        Behavior on width { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: "black"
        }
        Rectangle {
            width: parent.width
            height: 16
            color: "black"
        }
        VoiceWaveBars {
            id: wave
            mode: root.demo.waveMode
            count: root.demo.bars
            height: 16
            level: root.demo.level
        }
        VoiceWave {
            wave: wave
            anchors.horizontalCenter: parent.horizontalCenter
            y: 22 + (26 - height) / 2
            width: Math.min(implicitWidth, pill.width - 28)
            height: 16
        }
    }
}

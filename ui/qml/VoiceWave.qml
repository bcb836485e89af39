import QtQuick
import Brenvix

// The voice wave's bars, as the wave's state gives them: thin capsules in a
// row, centred on the wave's height. Decoration only: not read out.
Item {
    id: root

    required property VoiceWaveBars wave

    implicitWidth: wave.width
    implicitHeight: wave.height
    Accessible.ignored: true

    Binding {
        target: root.wave
        property: "shown"
        value: root.visible
    }

    Row {
        height: root.height
        spacing: root.wave.spacing

        Repeater {
            model: root.wave.count
            delegate: Rectangle {
                required property int index

                y: (root.height - height) / 2
                width: root.wave.barWidth
                height: root.wave.heights[index] ?? 0
                radius: width / 2
                color: root.wave.barColor
                opacity: root.wave.opacities[index] ?? 0

                Behavior on height {
                    enabled: root.wave.easing
                    NumberAnimation { duration: root.wave.easeDuration; easing.type: Easing.OutCubic }
                }
                Behavior on opacity {
                    enabled: root.wave.easing
                    NumberAnimation { duration: root.wave.easeDuration; easing.type: Easing.OutCubic }
                }
            }
        }
    }
}

import QtQuick
import Brenvix

// A small level meter: `count` capsule bars, `height` high at most, that
// swing with `level` in `color`; still under reduced motion. Decoration
// only: not read out.
//   VoiceBars { level: recorder.level; count: 5; height: 14; color: "green" }
Item {
    id: root

    property real level: 0
    property int count: 5
    property color color: "white"

    implicitWidth: bars.width
    Accessible.ignored: true

    VoiceBarsModel {
        id: bars
        level: root.level
        count: root.count
        height: root.height
        reduceMotion: Appearance.reduceMotion
        shown: root.visible
    }

    Row {
        height: root.height
        spacing: bars.spacing

        Repeater {
            model: bars.count
            delegate: Rectangle {
                required property int index

                y: (root.height - height) / 2
                width: bars.barWidth
                height: bars.heights[index] ?? 0
                radius: width / 2
                color: root.color
                opacity: bars.opacity
            }
        }
    }
}

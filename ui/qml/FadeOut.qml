import QtQuick
import Brenvix

// The removal half of a list's row transition for rows that leave with a
// fade alone: the row takes no click, key or focus from the moment it goes
// (it stands for an item that is gone), then fades out in the change motion.
//   ListView { remove: FadeOut {} }
Transition {
    PropertyAction { property: "enabled"; value: false }
    NumberAnimation {
        property: "opacity"
        to: 0
        duration: Theme.changeDuration
        easing.type: Theme.changeEasing
    }
}

import QtQuick
import Brenvix

// The removal half of a list's row transition: the leaving row (a WashRow)
// fades, drifts 26 points to the right and blurs; a still row only fades.
// It is marked leaving first, so that it takes no input as it goes.
//   ListView { remove: WashOut {} }
Transition {
    PropertyAction { property: "leaving"; value: true }
    NumberAnimation {
        property: "wash"
        from: 0
        to: 1
        duration: Theme.changeDuration
        easing.type: Theme.changeEasing
    }
}

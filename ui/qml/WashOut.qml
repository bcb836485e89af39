import QtQuick
import Brenvix

// The removal half of a list's row transition: the leaving row (a WashRow)
// fades, drifts 26 points to the right and blurs; a still row only fades.
//   ListView { remove: WashOut {} }
Transition {
    NumberAnimation {
        property: "wash"
        from: 0
        to: 1
        duration: Theme.changeDuration
        easing.type: Theme.changeEasing
    }
}

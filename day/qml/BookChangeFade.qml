import QtQuick
import Brenvix

// Fades `target` in again each time `value` changes once it is made: a
// block of the day book whose content turns into another (leaving the rest
// for tomorrow turns the button into the clear day) shows the change in
// the page's motion.
//   BookChangeFade { target: block; value: page.closing }
NumberAnimation {
    property var value
    property bool made: false
    Component.onCompleted: made = true
    onValueChanged: if (made) restart()

    property: "opacity"
    from: 0
    to: 1
    duration: Theme.changeDuration
    easing.type: Theme.changeEasing
}

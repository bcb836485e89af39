import QtQuick
import Brenvix

// The panel's one motion for every change it animates: 300 ms easing out,
// or 150 ms in and out while the desktop asks for reduced motion.
//   Behavior on opacity { PanelAnimation {} }
NumberAnimation {
    duration: Theme.changeDuration
    easing.type: Theme.changeEasing
}

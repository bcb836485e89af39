import QtQuick
import Brenvix

// The motion of a row kept while it leaves: `target` fades in as it is made
// when `arrives`, fades out when `leaving` turns on (back in, should it turn
// off mid-fade), and `ended` tells its model the fade out ended, so the row
// may go. The theme's change motion times it.
//   Chip { id: chip; LeavingFade { target: chip; leaving: chip.leaving; arrives: root.settled; onEnded: rows.exitEnded(chip.rowId) } }
Item {
    id: fade
    required property Item target
    property bool leaving: false
    property bool arrives: false
    signal ended()
    visible: false

    Component.onCompleted: {
        if (leaving)
            leave.start()
        else if (arrives)
            arrive.start()
    }
    onLeavingChanged: {
        if (leaving) {
            arrive.stop()
            back.stop()
            leave.start()
        } else if (leave.running) {
            leave.stop()
            back.start()
        }
    }

    NumberAnimation {
        id: arrive
        target: fade.target
        property: "opacity"
        from: 0
        to: 1
        duration: Theme.changeDuration
        easing.type: Theme.changeEasing
    }
    NumberAnimation {
        id: back
        target: fade.target
        property: "opacity"
        to: 1
        duration: Theme.changeDuration
        easing.type: Theme.changeEasing
    }
    NumberAnimation {
        id: leave
        target: fade.target
        property: "opacity"
        to: 0
        duration: Theme.changeDuration
        easing.type: Theme.changeEasing
        onFinished: fade.ended()
    }
}

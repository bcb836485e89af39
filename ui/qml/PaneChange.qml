import QtQuick
import Brenvix

// The old content of a pane fading out over the new one: `leave(pane)`,
// called when the pane's model says its content is about to change, takes
// a still picture of the pane as it stands and fades it out (shrinking to
// 0.985 about its centre when `shrinks`, unless reduce motion is on). A
// change while one fades lets that one end. Place it over the pane, in an
// item that does not lay it out.
PaneStill {
    id: still

    property bool shrinks: false
    property int duration: Theme.changeDuration
    property int easing: Theme.changeEasing

    visible: holding
    Accessible.ignored: true

    // Whether a still now stands for the old content.
    function leave(pane) {
        if (holding)
            return true
        if (!take(pane))
            return false
        opacity = 1
        scale = 1
        out.restart()
        return true
    }

    ParallelAnimation {
        id: out
        NumberAnimation { target: still; property: "opacity"; to: 0; duration: still.duration; easing.type: still.easing }
        NumberAnimation {
            target: still
            property: "scale"
            to: still.shrinks && !Appearance.reduceMotion ? 0.985 : 1
            duration: still.duration
            easing.type: still.easing
        }
        onFinished: still.clear()
    }
}

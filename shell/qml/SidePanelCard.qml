import QtQuick
import Brenvix

// The card of the item shown, beside the list, in the earlier item view:
// on the pane's paper while over the sky. Made from its file by the side
// panel when it shows.
Item {
    id: root
    required property MainWindowState view
    // The pane sits over the window's sky.
    property bool overSky: true

    PaperFill {
        anchors.fill: parent
        anchors.topMargin: root.view.paperTop
        // It moves with the window's change as the list becomes clear or not.
        Behavior on anchors.topMargin {
            NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        }
        visible: root.overSky
    }
    LoopCard {
        anchors.fill: parent
        anchors.topMargin: root.overSky ? root.view.paperTop : 0
        Behavior on anchors.topMargin {
            NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        }
        loopId: root.view.paneItemId
        title: root.view.paneItemTitle
        counterpart: root.view.paneItemCounterpart
        isFocused: true
        card: root.view.paneCard
    }
}

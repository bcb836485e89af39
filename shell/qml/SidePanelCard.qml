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
        visible: root.overSky
    }
    LoopCard {
        anchors.fill: parent
        anchors.topMargin: root.overSky ? root.view.paperTop : 0
        loopId: root.view.paneItemId
        title: root.view.paneItemTitle
        counterpart: root.view.paneItemCounterpart
        isFocused: true
        card: root.view.paneCard
    }
}

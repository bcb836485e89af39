import QtQuick
import Brenvix

// The pane beside the list with nothing in it, in the paper look: its
// paper, the column's sky and the beach, with the caption. Made from its
// file by the side panel when it shows.
Item {
    id: root
    required property MainWindowState view
    // The pane sits over the window's sky.
    property bool overSky: true

    // The paper under the pane: the panel surface below the header while
    // over the sky, else the window's paper.
    Rectangle {
        anchors.fill: parent
        visible: !root.overSky
        color: Theme.windowPaper
    }
    PaperFill {
        visible: root.overSky
        anchors.fill: parent
        anchors.topMargin: root.view.paperTop
        // It moves with the window's change as the list becomes clear or not.
        Behavior on anchors.topMargin {
            NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        }
    }
    ColumnSky {
        anchors.fill: parent
        clear: root.overSky
    }
    BeachScene {
        anchors.fill: parent
        clear: root.view.beachClear
        closedToday: root.view.beachClosedToday
        shells: root.view.beachShells
        now: root.view.beachNow
        season: root.view.beachSeason
        above: root.view.beachAbove
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        width: Math.min(caption.implicitWidth + 24, parent.width - 16)
        height: caption.implicitHeight + 12
        radius: height / 2
        color: Paper.panelOpaqueSurface
        Text {
            id: caption
            anchors.centerIn: parent
            width: parent.width - 24
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: root.view.emptyCaption
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
}

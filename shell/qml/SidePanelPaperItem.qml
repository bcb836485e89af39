import QtQuick
import Brenvix

// The open item beside the list in the paper look: its sky header over the
// band, and the card on the paper.
Column {
    id: root
    required property MainWindowState view
    // The pane sits over the window's sky.
    required property bool overSky

    Item {
        width: parent.width
        height: 108
        // The header's ink follows the time of day, and so does the
        // band under it.
        // Still missing: the window's own sky, which does not follow
        // the time of day yet; until it does the band is painted.
        ColumnSky {
            anchors.fill: parent
            moment: root.view.skyHeader.skyMoment
        }
        ItemSkyHeader {
            anchors.fill: parent
            view: root.view.skyHeader
        }
    }
    Item {
        width: parent.width
        height: parent.height - 108
        PaperFill {
            anchors.fill: parent
            visible: root.overSky
        }
        Rectangle {
            anchors.fill: parent
            visible: !root.overSky
            color: Theme.solidFill
        }
        SimpleItemBody {
            anchors.fill: parent
            body: root.view.itemBody
            panel: true
            onRefocusList: root.view.refocusList()
            onShowShortcuts: root.view.showShortcuts()
        }
    }
}

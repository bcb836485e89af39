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
        // The header lies on the window's own sky (its horizon band, with
        // the haze behind these words), whose ink follows the time of day;
        // off the sky the band is painted at the same moment.
        ColumnSky {
            anchors.fill: parent
            clear: root.overSky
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

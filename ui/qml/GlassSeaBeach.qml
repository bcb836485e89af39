import QtQuick
import Brenvix

// The glass sky's beach: the sand and the water's edge over the lower 58 %
// of the scene, under the sky's 42 %. The scene sets the size and the
// beach's inputs: the list clear, the time, the season's visitor, the things
// closed today and the shells.
Column {
    id: root
    property bool clear: false
    property date now: new Date()
    property int season: -1
    property int closedToday: 0
    property var shells: []

    Item {
        width: parent.width
        height: 0.42 * root.height
    }
    BeachScene {
        width: parent.width
        height: 0.58 * root.height
        clear: root.clear
        now: root.now
        season: root.season
        closedToday: root.closedToday
        shells: root.shells
        glassSea: true
    }
}

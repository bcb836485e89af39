import QtQuick
import Brenvix

// The game plan's feed, which stands for the list while it shows.
Item {
    id: part
    property var row
    property Item list
    implicitHeight: feed.visible ? feed.implicitHeight + (row ? row.topPadding : 0) : 0
    GamePlanFeed {
        id: feed
        y: parent.row ? parent.row.topPadding : 0
        width: parent.width
        visible: part.list.sections.gamePlanFeed !== null
        feed: part.list.sections.gamePlanFeed
        firstThing: Component {
            TomorrowFirstThing { choice: part.list.sections.tomorrowFirstThing }
        }
    }
}

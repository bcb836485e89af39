import QtQuick
import Brenvix

// The day's review card, with tomorrow's first thing.
Item {
    id: part
    property var row
    property Item list
    implicitHeight: dayCard.implicitHeight + (row ? row.topPadding : 0)
    DayReviewCard {
        id: dayCard
        y: parent.row ? parent.row.topPadding : 0
        width: parent.width
        card: part.list.sections.dayReviewCard
        firstThing: Component {
            TomorrowFirstThing { choice: part.list.sections.tomorrowFirstThing }
        }
    }
}

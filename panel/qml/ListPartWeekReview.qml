import QtQuick
import Brenvix

// The week's review card.
Item {
    id: part
    property var row
    property Item list
    implicitHeight: weekCard.implicitHeight + (row ? row.topPadding : 0)
    WeekReviewCard {
        id: weekCard
        y: parent.row ? parent.row.topPadding : 0
        width: parent.width
        card: part.list.sections.weekReviewCard
    }
}

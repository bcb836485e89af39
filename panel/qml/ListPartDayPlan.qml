import QtQuick
import Brenvix

// The plan of the day, across the column.
Item {
    id: part
    property var row
    property Item list
    implicitHeight: planCard.implicitHeight + (row ? row.topPadding : 0)
    DayPlanCard {
        id: planCard
        y: parent.row ? parent.row.topPadding : 0
        width: parent.width
        view: part.list.sections.dayPlanCard
    }
}

import QtQuick
import Brenvix

// The rest of today's strip.
Item {
    id: part
    property var row
    property Item list
    implicitHeight: restStrip.implicitHeight + (row ? row.topPadding : 0)
    RestOfTodayStrip {
        id: restStrip
        y: parent.row ? parent.row.topPadding : 0
        width: parent.width
        strip: part.list.sections.restOfToday
    }
}

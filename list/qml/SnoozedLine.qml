import QtQuick
import Brenvix

// Still missing: the view; until it comes it takes no room.
Item {
    id: root
    property SnoozedLineModel line: null
    implicitHeight: 0
    visible: line !== null && line.shown
}

import QtQuick
import Brenvix

// The row of a meeting recap.
// Still missing: its buttons; they come with the recap row.
// Until then the row takes no room.
Item {
    property LoopCardView card: null
    property string row
    implicitHeight: 0
}

import QtQuick
import Brenvix

// The row of a follow-up on GitHub, Linear or Calendar: the waits.
// Still missing: its buttons; they come with the waits row.
// Until then the row takes no room.
Item {
    property LoopCardView card: null
    property string row
    implicitHeight: 0
}

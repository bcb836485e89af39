import QtQuick
import Brenvix

// The row of a reminder.
// Still missing: its buttons; they come with the reminder actions.
// Until then the row takes no room.
Item {
    property LoopCardView card: null
    property string row
    implicitHeight: 0
}

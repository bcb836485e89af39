import QtQuick
import Brenvix

// The row of a card being sent: the seconds left to undo.
// Still missing: its buttons; they come with the send countdown.
// Until then the row takes no room.
Item {
    property LoopCardView card: null
    property string row
    implicitHeight: 0
}

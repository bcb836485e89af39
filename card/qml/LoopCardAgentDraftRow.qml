import QtQuick
import Brenvix

// The row of a message a coding agent wrote for the user to send.
// Still missing: its buttons; they come with the coding-agent bridge's draft actions.
// Until then the row takes no room.
Item {
    property LoopCardView card: null
    property string row
    implicitHeight: 0
}

import QtQuick
import Brenvix

// The row of a calendar invitation: its answers.
// Still missing: its buttons; they come with the invitation answers.
// Until then the row takes no room.
Item {
    property LoopCardView card: null
    property string row
    implicitHeight: 0
}

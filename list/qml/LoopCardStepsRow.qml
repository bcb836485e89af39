import QtQuick
import Brenvix

// The row of a hand-off's steps.
// Still missing: its buttons; they come with the hand-off steps actions.
// Until then the row takes no room.
Item {
    property LoopCardView card: null
    property string row
    implicitHeight: 0
}

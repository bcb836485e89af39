import QtQuick
import Brenvix

// The row of a promise the user made.
// Still missing: its buttons; they come with the promise actions.
// Until then the row takes no room.
Item {
    property LoopCardView card: null
    property string row
    implicitHeight: 0
}

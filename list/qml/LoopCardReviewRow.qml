import QtQuick
import Brenvix

// The row of a review request.
// Still missing: its buttons; they come with the review actions.
// Until then the row takes no room.
Item {
    property LoopCardView card: null
    property string row
    implicitHeight: 0
}

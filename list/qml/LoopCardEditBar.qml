import QtQuick
import Brenvix

// The bar of a draft being edited: save and cancel.
// Still missing: its buttons; they come with the edit bar.
// Until then the row takes no room.
Item {
    property LoopCardView card: null
    property string row
    implicitHeight: 0
}

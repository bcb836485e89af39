import QtQuick
import Brenvix

// The parts of a customer-fix card: its reporters and the notes back to
// them.
//
// Still missing: the reporters, their notes and editing them; they come
// with the customer fixes' views. Until then the parts take no room.
Item {
    property LoopCardView card
    property var editing: null
    property string text: ""
    implicitHeight: 0
}

import QtQuick
import Brenvix

// The main reply row of a card, and the row of a bounced mail (row "bounced").
// Still missing: its buttons; they come with the reply row.
// Until then the row takes no room.
Item {
    property LoopCardView card: null
    property string row
    implicitHeight: 0
}

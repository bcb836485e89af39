import QtQuick
import Brenvix

// What else lies between the user and the person of a card's item, under
// the card's content; made with the item's id.
// Still missing: the block itself (the next meeting with the person, their
// other open items, the reply times and the button to everything with
// them); until it is built it shows nothing and takes no room.
Item {
    property string loopId
    visible: false
    implicitWidth: 0
    implicitHeight: 0
}

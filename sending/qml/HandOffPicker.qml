import QtQuick
import Brenvix

// The "Hand it to" picker of an item, in the list (`inPanel` false) or in
// the item panel.
//
// Still missing: the people and coding agents to choose from; they come
// with hand-offs. Until then the picker takes no room.
Item {
    property LoopCardView card
    property bool inPanel: false
    implicitHeight: 0
}

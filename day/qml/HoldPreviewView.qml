import QtQuick
import Brenvix

// The preview of a calendar hold being placed for a card, in the state the
// card saw: "finding", "slot", "adding", "failed" or "noTime".
//
// Still missing: the found time with its buttons, and the words of each
// state; they come with calendar holds. Until then the preview takes no
// room.
Item {
    property LoopCardView card
    property string holdState
    // The message of a failed hold.
    property string stateText
    implicitHeight: 0
}

import QtQuick
import Brenvix

// The row of a follow-up without a thread (row "promiseFollowUp") and of a reply that would go to nobody (row "noReply").
// Still missing: its buttons; they come with the closing rows.
// Until then the row takes no room.
Item {
    property LoopCardView card: null
    property string row
    implicitHeight: 0
}

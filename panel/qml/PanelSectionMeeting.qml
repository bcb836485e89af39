import QtQuick
import Brenvix

// The meeting of the moment, as its strip, or as its card in the classic
// look.
Item {
    id: root
    property var row
    property Item list
    readonly property MeetingCardView card: root.row ? root.row.meetingCard : null
    implicitHeight: card ? cardView.implicitHeight : strip.implicitHeight

    MeetingStrip {
        id: strip
        visible: root.card === null
        width: root.width
        strip: root.row ? root.row.meeting : null
    }
    MeetingCard {
        id: cardView
        visible: root.card !== null
        width: root.width
        card: root.card
    }
}

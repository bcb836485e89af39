import QtQuick
import Brenvix

// The meeting of the moment, as its strip, or as its card in the classic
// look; only the one that shows is made.
Item {
    id: root
    property var row
    property Item list
    readonly property MeetingCardView card: root.row ? root.row.meetingCard : null
    readonly property MeetingStripView strip: root.row ? root.row.meeting : null
    implicitHeight: shown.item ? shown.item.implicitHeight : 0

    Loader {
        id: shown
        width: root.width
        sourceComponent: root.card ? cardView : root.strip ? stripView : null
    }
    Component {
        id: stripView
        MeetingStrip { strip: root.strip }
    }
    Component {
        id: cardView
        MeetingCard { card: root.card }
    }
}

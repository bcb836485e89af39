import QtQuick
import Brenvix

// The parts of a meeting-recap card: its Slack post and its plans.
//
// Still missing: editing the Slack post and showing the plans; they come
// with the meeting recaps' views. Until then the parts take no room.
Item {
    property LoopCardView card
    property bool editingPost: false
    property string postText: ""
    property var plansShown: []
    implicitHeight: 0
}

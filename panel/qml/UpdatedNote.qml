import QtQuick
import Brenvix

// The line above the list after the app updated itself: the version it now
// runs, "What's new" and a button that puts the line away. It fades in and
// out as the note comes and goes.
//   UpdatedNote { note: <UpdatedNoteModel>; width: ... }
Item {
    id: root

    required property UpdatedNoteModel note

    implicitWidth: label.implicitWidth + whatsNew.implicitWidth + putAway.implicitWidth + 4 * 4
    implicitHeight: Math.max(label.implicitHeight, whatsNew.implicitHeight, putAway.implicitHeight)
    opacity: note.shown ? 1 : 0
    visible: opacity > 0
    enabled: note.shown
    Behavior on opacity {
        NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
    }

    Row {
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        PrimaryLabel {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            symbol: root.note.symbol
            title: root.note.title
            color: Theme.secondary
            size: Theme.captionSize
            weight: Font.Normal
        }
        QuietButton {
            id: whatsNew
            anchors.verticalCenter: parent.verticalCenter
            text: root.note.whatsNewTitle
            help: root.note.whatsNewHelp
            tint: Paper.sea
            onClicked: root.note.openWhatsNew()
        }
    }
    IconButton {
        id: putAway
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        symbol: root.note.putAwaySymbol
        help: root.note.putAwayHelp
        onClicked: root.note.putAway()
    }
}

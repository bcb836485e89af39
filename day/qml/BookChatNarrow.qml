import QtQuick
import Brenvix

// The chat page in the day book's own column: "Pages" back to the book, the
// menu of earlier chats while there are any, and under them the chat about
// the book's scope on a faint well.
Column {
    id: root

    // BookChatNarrowModel.
    required property var chat
    readonly property var size: chat.layout

    spacing: size.spacing

    Item {
        width: root.width
        height: Math.max(back.implicitHeight, past.implicitHeight)
        QuietButton {
            id: back
            objectName: "bookChatBack"
            x: root.size.barPadX
            anchors.verticalCenter: parent.verticalCenter
            text: Kit.glyph("chevron.left") + " " + root.chat.backLabel
            tint: Paper.sea
            glassSea: true
            help: root.chat.backHelp
            onClicked: root.chat.back()
        }
        QuietButton {
            id: past
            visible: root.chat.pastChats.length > 0
            anchors.right: parent.right
            anchors.rightMargin: root.size.barPadX
            anchors.verticalCenter: parent.verticalCenter
            text: root.chat.pastLabel
            tint: Paper.sea
            glassSea: true
            help: root.chat.pastHelp
            onClicked: menu.openUnder(past, PopUpMenus.Right)
        }
        PopUpMenu {
            id: menu
            choices: root.chat.pastChats.map((title, row) => ({ title: title, run: () => root.chat.openPast(row) }))
        }
    }

    Rectangle {
        x: root.size.panePadX
        width: root.width - 2 * root.size.panePadX
        height: root.height - y - root.size.panePadBottom
        radius: root.size.paneRadius
        color: Qt.alpha(Paper.ink, root.size.paneWash)
        clip: true
        ChatPaneSlot {
            anchors.fill: parent
            place: root.chat.chatPlaces
            spot: "book"
        }
    }
}

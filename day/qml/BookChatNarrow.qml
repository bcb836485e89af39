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
            text: root.chat.backLabel
            tint: Paper.sea
            help: root.chat.backHelp
            onClicked: root.chat.back()
            // The small chevron before the words.
            contentItem: Row {
                spacing: root.size.backSpacing
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Kit.glyph("chevron.left")
                    textFormat: Text.PlainText
                    color: back.look.ink
                    font.pointSize: root.size.backSymbol * Theme.pointScale
                    font.weight: Font.DemiBold
                    Accessible.ignored: true
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: back.text
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    color: back.look.ink
                    font.pointSize: back.titleSize * Theme.pointScale
                    font.weight: back.titleWeight
                }
            }
        }
        QuietButton {
            id: past
            visible: root.chat.pastChats.length > 0
            anchors.right: parent.right
            anchors.rightMargin: root.size.barPadX
            anchors.verticalCenter: parent.verticalCenter
            text: root.chat.pastLabel
            tint: Paper.sea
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

import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Templates as T
import Brenvix

// The day book's index of chats: the "Chat" card, the saved chats under it
// while the book shows its chat page, the heading over the book's own pages,
// and the confirmation before a saved chat is deleted.
Column {
    id: root

    readonly property Item windowContent: Window.contentItem

    required property var index

    visible: index.shown
    spacing: 2

    Repeater {
        model: root.index
        delegate: T.AbstractButton {
            id: card
            required property int index
            required property string title
            required property string line
            required property string trailing
            required property bool selected
            required property bool inset
            required property string help
            required property bool deletes

            width: root.width
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            hoverEnabled: true
            leftPadding: inset ? 22 : 12
            rightPadding: 12
            topPadding: inset ? 6 : 8
            bottomPadding: inset ? 6 : 8
            Accessible.name: title
            Accessible.selected: selected
            KitToolTip {
                text: card.help
                shown: card.hovered
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            background: Rectangle {
                radius: 8
                color: card.selected ? Qt.alpha(Paper.sea, 0.14) : card.hovered ? Theme.hoverWash : "transparent"
            }
            contentItem: Row {
                spacing: 10
                Column {
                    spacing: 1
                    width: card.availableWidth - (when.visible ? when.width + 10 : 0) - (more.visible ? more.width + 8 : 0)
                    Text {
                        width: parent.width
                        text: card.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Paper.ink
                        font: Theme.glassFont(card.inset ? Theme.Row : Theme.Callout, Font.DemiBold, -1, Theme.typeSize)
                    }
                    Text {
                        width: parent.width
                        text: card.line
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Paper.inkSoft
                        font: Theme.glassFont(Theme.Row, -1, -1, Theme.typeSize)
                    }
                }
                Text {
                    id: when
                    visible: text !== ""
                    text: card.trailing
                    textFormat: Text.PlainText
                    color: Paper.inkFaint
                    font: Theme.glassFont(Theme.Footnote, -1, -1, Theme.typeSize)
                }
                IconButton {
                    id: more
                    visible: card.deletes
                    // Keeps its room while hidden, so the text never shifts.
                    opacity: card.hovered || card.selected ? 1 : 0
                    width: 18
                    height: 18
                    symbol: "ellipsis"
                    help: root.index.moreHelp
                    onClicked: menu.popup(more, 0, more.height)
                }
            }
            // The ellipsis's menu, which a right click on the card opens too.
            TapHandler {
                acceptedButtons: Qt.RightButton
                enabled: card.deletes
                onTapped: menu.popup()
            }
            C.Menu {
                id: menu
                C.MenuItem {
                    text: root.index.deleteItem
                    onTriggered: root.index.askDelete(card.index)
                }
            }
            onClicked: root.index.press(card.index)
        }
    }

    BesideHeading {
        leftPadding: 12
        rightPadding: 12
        topPadding: 12
        bottomPadding: 2
        text: root.index.pagesHeading
    }

    C.Dialog {
        id: confirm
        parent: root.windowContent ? root.windowContent : root
        anchors.centerIn: parent
        width: Math.min(420, parent ? parent.width - 32 : 420)
        modal: true
        visible: root.index.deleting
        title: root.index.deletingTitle
        closePolicy: C.Popup.CloseOnEscape
        onRejected: root.index.dismissDelete()
        contentItem: Text {
            text: root.index.deleteMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.ink
            font: Theme.glassFont(Theme.Body, -1, -1, Theme.typeSize)
        }
        footer: C.DialogButtonBox {
            C.Button {
                text: root.index.deleteAction
                C.DialogButtonBox.buttonRole: C.DialogButtonBox.DestructiveRole
                onClicked: root.index.confirmDelete()
            }
            C.Button {
                text: root.index.cancelAction
                C.DialogButtonBox.buttonRole: C.DialogButtonBox.RejectRole
            }
        }
    }
}

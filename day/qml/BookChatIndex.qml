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
            required property string spoken

            width: root.width
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            hoverEnabled: true
            leftPadding: inset ? 22 : 12
            rightPadding: 12
            topPadding: inset ? 6 : 8
            bottomPadding: inset ? 6 : 8
            // One element for a screen reader, its texts read together.
            Accessible.name: spoken
            Accessible.selected: selected
            KitToolTip {
                text: card.help
                shown: card.hovered
            }
            PointingHand {}
            background: FlatRowFill {
                selected: card.selected
                hovering: card.hovered
            }
            // The title, the time and the ellipsis stand on the title's
            // first baseline.
            contentItem: Item {
                implicitHeight: texts.implicitHeight
                Column {
                    id: texts
                    spacing: 1
                    width: parent.width - (when.visible ? when.width + 10 : 0) - (more.visible ? more.width + 8 : 0)
                    Text {
                        id: name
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
                    anchors.right: moreBox.visible ? moreBox.left : parent.right
                    anchors.rightMargin: moreBox.visible ? 8 : 0
                    y: name.baselineOffset - baselineOffset
                    text: card.trailing
                    textFormat: Text.PlainText
                    color: Paper.inkFaint
                    font: Theme.glassFont(Theme.Footnote, -1, -1, Theme.typeSize)
                }
                // Its mark on the title's baseline.
                Item {
                    id: moreBox
                    visible: card.deletes
                    anchors.right: parent.right
                    y: name.baselineOffset - more.baselineOffset
                    width: 18
                    height: 18
                    IconButton {
                        id: more
                        anchors.fill: parent
                        // Keeps its room while hidden, so the text never shifts.
                        opacity: card.hovered || card.selected ? 1 : 0
                        symbol: "ellipsis"
                        help: root.index.moreHelp
                        onClicked: menu.openUnder(more, PopUpMenus.Right)
                    }
                }
            }
            // The ellipsis's menu, which a right click on the card opens too.
            TapHandler {
                acceptedButtons: Qt.RightButton
                enabled: card.deletes
                onTapped: menu.popup()
            }
            PopUpMenu {
                id: menu
                choices: [{ title: root.index.deleteItem, destructive: true, run: () => root.index.askDelete(card.index) }]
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

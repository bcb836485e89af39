import QtQuick
import Brenvix

// The note of a hand-off in place of the reply: whom it goes to, "Back to
// your reply", and the note on the trailing side like an outgoing message.
Column {
    id: root

    property HandOffNoteView view

    visible: root.view !== null && root.view.shown
    spacing: root.view ? root.view.spacing : 0

    Item {
        width: root.width
        height: Math.max(label.implicitHeight, chip.height, back.implicitHeight)
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: root.view ? root.view.headerSpacing : 0
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: root.view ? root.view.header : ""
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font: Theme.glassFont(root.view ? root.view.labelType : Theme.Body, Font.Medium, -1, Theme.typeSize)
            }
            Rectangle {
                id: chip
                anchors.verticalCenter: parent.verticalCenter
                width: chipRow.implicitWidth + (root.view ? root.view.chipLead + root.view.chipTrail : 0)
                height: chipRow.implicitHeight + (root.view ? 2 * root.view.chipPadY : 0)
                radius: height / 2
                color: Theme.hoverWash
                Row {
                    id: chipRow
                    x: root.view ? root.view.chipLead : 0
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: root.view ? root.view.chipSpacing : 0
                    Avatar {
                        anchors.verticalCenter: parent.verticalCenter
                        name: root.view ? root.view.personName : ""
                        size: root.view ? root.view.avatarSize : 18
                    }
                    Text {
                        // Shortened with an ellipsis before it would reach
                        // "Back to your reply".
                        width: Math.min(implicitWidth, Math.max(0, root.width - label.implicitWidth
                                        - back.implicitWidth - (root.view ? root.view.avatarSize
                                        + root.view.chipSpacing + root.view.chipLead + root.view.chipTrail
                                        + 2 * root.view.headerSpacing : 0)))
                        elide: Text.ElideRight
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.view ? root.view.personName : ""
                        textFormat: Text.PlainText
                        color: Theme.primary
                        font: Theme.glassFont(root.view ? root.view.labelType : Theme.Body, Font.DemiBold, -1,
                                              Theme.typeSize)
                    }
                }
                HoverHandler { id: chipHover }
                KitToolTip {
                    shown: chipHover.hovered
                    text: root.view ? root.view.personHelp : ""
                }
            }
        }
        QuietButton {
            id: back
            objectName: "handOffBack"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.view ? root.view.backTitle : ""
            help: root.view ? root.view.backHelp : ""
            enabled: root.view !== null && root.view.backEnabled
            onClicked: root.view.back()
        }
    }
    Item {
        width: root.width
        height: note.height
        Rectangle {
            id: note
            anchors.right: parent.right
            width: Math.min(root.view ? root.view.noteMaxWidth : 640,
                            root.width - (root.view ? root.view.noteLead : 32))
            height: field.implicitHeight + (root.view ? 2 * root.view.notePadY + root.view.noteInsetBottom : 0)
            radius: root.view ? root.view.noteRadius : 0
            color: Theme.hoverWash
            TextEdit {
                id: field
                objectName: "handOffNoteText"
                x: root.view ? root.view.notePadX + root.view.noteInsetX : 0
                y: root.view ? root.view.notePadY : 0
                width: note.width - 2 * x
                text: root.view ? root.view.text : ""
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                readOnly: root.view === null || !root.view.editable
                selectByMouse: true
                color: Theme.primary
                // The field's tint is the look's accent, as the reply's is.
                selectionColor: Paper.paperAliasColorA
                selectedTextColor: Paper.card
                font: Theme.glassFont(root.view ? root.view.noteType : Theme.Message, -1, -1, Theme.typeSize)
                Accessible.name: root.view ? root.view.accessibleName : ""
                onTextChanged: if (root.view && text !== root.view.text) root.view.text = text
            }
            HoverHandler { id: noteHover }
            KitToolTip {
                shown: noteHover.hovered
                text: root.view ? root.view.noteHelp : ""
            }
        }
    }
}

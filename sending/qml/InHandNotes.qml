import QtQuick
import Brenvix

// The notes to a fix card's reporters in the item panel: the line on what
// Send does, then per reporter whom it goes to with "Leave out" or "Put
// back", and the note while they are told.
Column {
    id: root

    property InHandNotesView view

    visible: root.view !== null && root.view.shown
    spacing: root.view ? root.view.spacing : 0

    Text {
        width: root.width
        text: root.view ? root.view.header : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.inkSecondary
        font: Theme.glassFont(root.view ? root.view.labelType : Theme.Body, Font.Medium, -1, Theme.typeSize)
    }
    Repeater {
        model: root.view ? root.view.rows : []
        Column {
            id: row
            required property var modelData
            required property int index
            width: root.width
            spacing: root.view.rowSpacing
            Item {
                width: row.width
                height: Math.max(label.implicitHeight, button.implicitHeight)
                Text {
                    id: label
                    anchors.left: parent.left
                    anchors.right: button.left
                    anchors.rightMargin: root.view.headerSpacing
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.inkSecondary
                    font: Theme.glassFont(root.view.labelType, -1, -1, Theme.typeSize)
                }
                QuietButton {
                    id: button
                    objectName: "inHandButton" + row.index
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.buttonTitle
                    help: row.modelData.buttonHelp
                    enabled: row.modelData.enabled
                    onClicked: root.view.toggle(row.modelData.key)
                }
            }
            MessageCard {
                visible: !row.modelData.leftOut
                width: row.width
                height: field.implicitHeight + 2 * root.view.notePadY + root.view.noteInsetBottom
                TextEdit {
                    id: field
                    objectName: "inHandNote" + row.index
                    x: root.view.notePadX + root.view.noteInsetX
                    y: root.view.notePadY
                    width: row.width - 2 * x
                    // Read once: the typing goes to the card, not back.
                    Component.onCompleted: text = root.view.textOf(row.modelData.key)
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    readOnly: !row.modelData.enabled
                    selectByMouse: true
                    // The paper's ink, as the messages on these cards are.
                    color: Paper.ink
                    font: Theme.glassFont(root.view.noteType, -1, -1, Theme.typeSize)
                    Accessible.name: row.modelData.accessibleName
                    onTextChanged: root.view.setText(row.modelData.key, text)
                }
                HoverHandler { id: noteHover }
                KitToolTip {
                    shown: noteHover.hovered
                    text: row.modelData.noteHelp
                }
            }
        }
    }
}

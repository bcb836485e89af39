import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Brenvix

// Tomorrow's first thing: the pick menu when nothing is chosen yet; once a
// card is chosen, "Starting with “…”" with its change menu, and the note for
// the morning. Draws nothing and takes no room when there is nothing to
// choose. The note is the model's: the field only shows it and hands each
// edit over.
Item {
    id: root

    required property TomorrowFirstThingModel choice
    readonly property var size: choice.layout
    // The note field, for whoever needs to reach it.
    readonly property alias noteField: noteField

    visible: choice.shown
    implicitWidth: choice.shown ? size.width : 0
    implicitHeight: choice.shown ? column.implicitHeight : 0

    // A pick turns the menu into the chosen layout with the change motion:
    // the spring, or the short ease under reduced motion.
    Behavior on implicitHeight {
        NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
    }

    // The pick and the change menu: the same button and entries; only the
    // label differs.
    component ChoiceMenu: T.AbstractButton {
        id: button
        objectName: "firstThingMenuButton"

        text: root.choice.menuLabel
        hoverEnabled: true
        implicitWidth: label.implicitWidth + 2 * look.paddingX
        implicitHeight: label.implicitHeight + 2 * look.paddingY
        Accessible.role: Accessible.ButtonMenu
        Accessible.name: text
        C.ToolTip.visible: hovered && !menu.visible
        C.ToolTip.text: root.choice.menuHelp
        C.ToolTip.delay: Theme.toolTipDelay
        onClicked: menu.openUnder(button, PopUpMenus.Left)
        HoverHandler { cursorShape: Qt.PointingHandCursor }

        KitLook {
            id: look
            style: KitLook.Quiet
            tint: Paper.sea
            hovering: button.hovered
            pressed: button.down
        }
        background: Rectangle {
            radius: height / 2
            color: look.fill
        }
        contentItem: Text {
            id: label
            text: button.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: look.ink
            font.pointSize: root.size.menuSize * Theme.pointScale
            font.weight: Font.Medium
        }
        padding: 0

        PopUpMenu {
            id: menu
            objectName: "firstThingMenu"
            choices: root.choice.choices.map((entry, i) => ({
                title: entry.title,
                detail: entry.detail,
                run: () => root.choice.choose(i)
            }))
        }
    }

    Column {
        id: column
        width: root.width
        spacing: root.size.rowSpacing

        ChoiceMenu {
            visible: !root.choice.chosen
        }

        Row {
            visible: root.choice.chosen
            opacity: root.choice.chosen ? 1 : 0
            spacing: root.size.itemSpacing
            Behavior on opacity {
                NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            }

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: root.size.itemSpacing
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Kit.glyph(root.choice.startingSymbol)
                    textFormat: Text.PlainText
                    color: Paper.sea
                    font.pointSize: root.size.labelSize * Theme.pointScale
                    Accessible.ignored: true
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.choice.startingText
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    color: Paper.sea
                    font.pointSize: root.size.labelSize * Theme.pointScale
                    font.weight: Font.Medium
                }
            }
            ChoiceMenu {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.choice.showsChange
            }
        }

        Row {
            visible: root.choice.chosen
            opacity: root.choice.chosen ? 1 : 0
            width: column.width
            Behavior on opacity {
                NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            }
            spacing: root.size.iconSpacing

            Text {
                id: pencil
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph(root.choice.noteSymbol)
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: root.size.noteSize * Theme.pointScale
                Accessible.ignored: true
            }
            C.TextField {
                id: noteField
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, column.width - pencil.width - parent.spacing)
                // Only while the field is on screen: a field that goes takes
                // its focus with it.
                enabled: root.choice.chosen
                text: root.choice.note
                placeholderText: root.choice.notePlaceholder
                color: Theme.secondary
                placeholderTextColor: Theme.tertiary
                font.pointSize: root.size.noteSize * Theme.pointScale
                padding: 0
                background: null
                selectByMouse: true
                Accessible.name: root.choice.noteSpoken
                onTextEdited: root.choice.editNote(text)
                // Away from the field a long note shows from its start;
                // typing goes on at its end (a click still puts the cursor
                // where it lands).
                onTextChanged: if (!activeFocus) cursorPosition = 0
                onActiveFocusChanged: {
                    root.choice.setNoteFocused(activeFocus)
                    cursorPosition = activeFocus ? length : 0
                }
                // Return ends the editing.
                onAccepted: focus = false
            }
        }
    }
}

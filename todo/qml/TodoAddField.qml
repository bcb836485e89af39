import QtQuick
import Brenvix

// The add field: a plus sign, the line (kept in C++), and at the right end
// the confirmation of the last add or the key hint. Return adds, Down Arrow
// hands the keyboard to the list, Escape drops the line.
Item {
    id: root
    property TodoAddFieldModel field
    // The window's focus is on this field.
    property bool focused: false
    signal focusTaken()
    signal down()
    signal leave()

    function takeFocus() { input.forceActiveFocus() }

    implicitHeight: row.implicitHeight + 32

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.IBeamCursor
        onClicked: root.takeFocus()
    }

    Row {
        id: row
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 40
        spacing: 12

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            radius: 11
            color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.12)
            Text {
                anchors.centerIn: parent
                text: Kit.glyph("plus")
                textFormat: Text.PlainText
                color: Paper.sea
                font.pointSize: 13 * Theme.pointScale
                font.weight: Font.DemiBold
            }
        }
        TextInput {
            id: input
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 22 - 12 - (trailing.visible ? trailing.width + 12 : 0)
            text: root.field ? root.field.line : ""
            onTextEdited: if (root.field) root.field.line = text
            color: Paper.ink
            clip: true
            // The text sizes follow the desktop's text scaling: the line at
            // the 15-point step, the confirmation at 12, the hint at 11.5.
            font: Theme.glassFont(Theme.Lead, -1, -1, Theme.typeSize)
            selectByMouse: true
            onActiveFocusChanged: if (activeFocus) root.focusTaken()
            Keys.onReturnPressed: if (root.field) root.field.submit()
            Keys.onEnterPressed: if (root.field) root.field.submit()
            Keys.onDownPressed: root.down()
            Keys.onEscapePressed: {
                if (root.field)
                    root.field.discard()
                root.leave()
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: input.text === ""
                text: root.field ? root.field.placeholder : ""
                textFormat: Text.PlainText
                color: Paper.inkFaint
                font: input.font
            }
            Accessible.role: Accessible.EditableText
            Accessible.name: root.field ? root.field.placeholder : ""
        }
        // The confirmation, which comes and goes with a fade (keeping its
        // words as it goes), or else the key hint while the field has no
        // focus.
        Item {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            readonly property bool saying: root.field !== null && root.field.said !== ""
            // Saying, or still fading out.
            readonly property bool showsSaid: saying || saidText.opacity > 0
            visible: showsSaid || hintText.visible
            width: showsSaid ? saidText.implicitWidth : hintText.implicitWidth
            height: Math.max(saidText.implicitHeight, hintText.implicitHeight)
            Text {
                id: saidText
                anchors.verticalCenter: parent.verticalCenter
                text: root.field ? root.field.saidWords : ""
                textFormat: Text.PlainText
                color: Paper.kelp
                font: Theme.glassFont(Theme.Footnote, Font.Medium, -1, Theme.typeSize)
                opacity: trailing.saying ? 1 : 0
                visible: trailing.showsSaid
                Behavior on opacity { NumberAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing } }
            }
            Text {
                id: hintText
                anchors.verticalCenter: parent.verticalCenter
                visible: !trailing.showsSaid && !root.focused
                text: root.field ? root.field.hint : ""
                textFormat: Text.PlainText
                color: Paper.inkFaint
                font: Theme.glassFont(Theme.Caption, Font.Medium, -1, Theme.typeSize)
            }
        }
    }
}

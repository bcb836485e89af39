import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The search field of the People column: a magnifier, what is typed (kept
// by the column's C++) over its prompt, and a button that clears it. Keys
// typed into it go first to the column (`column.press`); those it does not
// take are the field's own.
// Still missing: the glass look's own search field, which this stands for
// with a plain field on a soft fill.
Item {
    id: root

    required property PeopleColumnModel column

    function takeFocus() { input.forceActiveFocus() }

    implicitHeight: Math.max(input.implicitHeight, 20) + 14

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.subtleFill
        border.color: input.activeFocus ? Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.6) : Theme.hairline
    }
    Text {
        id: magnifier
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        text: Kit.glyph("magnifyingglass")
        textFormat: Text.PlainText
        color: Paper.inkSoft
        font: Theme.glassFont(4, -1, -1, Theme.typeSize)
        Accessible.ignored: true
    }
    TextInput {
        id: input
        anchors.left: magnifier.right
        anchors.leftMargin: 6
        anchors.right: clear.visible ? clear.left : parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.column.query
        onTextEdited: root.column.query = text
        color: Paper.ink
        clip: true
        selectByMouse: true
        font: Theme.glassFont(4, -1, -1, Theme.typeSize)
        Keys.onPressed: (event) => { event.accepted = root.column.press(event.key, event.modifiers) }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            visible: input.text === ""
            text: root.column.prompt
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Paper.inkFaint
            font: input.font
        }
        Accessible.role: Accessible.EditableText
        Accessible.name: root.column.prompt
    }
    Text {
        id: clear
        visible: input.text !== ""
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: Kit.glyph("xmark")
        textFormat: Text.PlainText
        color: Paper.inkSoft
        font: Theme.glassFont(2, -1, -1, Theme.typeSize)
        Accessible.role: Accessible.Button
        Accessible.name: root.column.clearHelp
        Accessible.onPressAction: root.column.query = ""
        C.ToolTip.visible: clearTap.hovered
        C.ToolTip.text: root.column.clearHelp
        C.ToolTip.delay: 700
        HoverHandler { id: clearTap }
        TapHandler { onTapped: root.column.query = "" }
    }
}

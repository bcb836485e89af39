import QtQuick
import Brenvix

// A card that might need the user: quieter than a to-do, a hollow ring in
// the check box's place, and two round buttons that make it a to-do or set
// it aside. For screen readers the row is one element with the three as
// named actions.
NamedActionsItem {
    id: root
    required property string rowId
    required property string line
    required property var origin
    required property string tooltip
    required property string spoken
    signal open()
    signal makeTodo()
    signal notATodo()

    implicitHeight: content.implicitHeight + 18
    opacity: 0.85

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: hover.hovered ? Qt.rgba(Paper.ink.r, Paper.ink.g, Paper.ink.b, 0.04) : "transparent"
        Behavior on color { ColorAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing } }
    }
    HoverHandler { id: hover }

    Row {
        id: content
        Accessible.ignored: true
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 12 - 8
        spacing: 14

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            radius: 11
            color: "transparent"
            border.width: 1.5
            border.color: Paper.inkFaint
        }
        Item {
            id: textBlock
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 22 - 14 - buttons.width - 14
            height: textColumn.implicitHeight
            Column {
                id: textColumn
                width: parent.width
                spacing: 4
                Text {
                    width: parent.width
                    text: root.line
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Paper.inkSoft
                    font.pointSize: 15 * Theme.pointScale
                }
                TodoOrigin {
                    width: Math.min(implicitWidth, parent.width)
                    origin: root.origin
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.open()
            }
            HoverHandler { id: textHover }
            TodoTip {
                shown: textHover.hovered
                delay: Theme.toolTipDelay
                text: root.tooltip
            }
        }
        Row {
            id: buttons
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            MaybeButton {
                symbol: "checkmark"
                ink: Paper.sea
                help: TodoWords.makeTodo
                onClicked: root.makeTodo()
            }
            MaybeButton {
                symbol: "xmark"
                ink: Paper.inkSoft
                help: TodoWords.notATodo
                onClicked: root.notATodo()
            }
        }
    }

    // A small round button with a symbol, a faint disc behind it on hover.
    component MaybeButton: Item {
        id: button
        property string symbol
        property color ink
        property string help
        signal clicked()
        width: 26
        height: 26
        Rectangle {
            anchors.fill: parent
            radius: 13
            color: area.containsMouse ? Qt.rgba(Paper.ink.r, Paper.ink.g, Paper.ink.b, 0.07) : "transparent"
        }
        Text {
            anchors.centerIn: parent
            text: Kit.glyph(button.symbol)
            textFormat: Text.PlainText
            color: button.ink
            font.pointSize: 11 * Theme.pointScale
            font.weight: Font.DemiBold
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.clicked()
        }
        TodoTip {
            shown: area.containsMouse
            delay: Theme.toolTipDelay
            text: button.help
        }
        Accessible.role: Accessible.Button
        Accessible.name: button.help
        Accessible.onPressAction: button.clicked()
    }

    Accessible.role: Accessible.ListItem
    Accessible.name: root.spoken
    actionNames: [TodoWords.makeTodo, TodoWords.notATodo, TodoWords.open]
    onActionTriggered: (name) => {
        if (name === TodoWords.makeTodo)
            root.makeTodo()
        else if (name === TodoWords.notATodo)
            root.notATodo()
        else
            root.open()
    }
}

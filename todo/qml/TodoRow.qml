import QtQuick
import Brenvix

// One open to-do: the check box, the line with its origin and due words
// under it, and an arrow while the pointer is over the row. Draws what it
// is given; clicks come back as tick, open and select. For screen readers
// the row is one element with "Done" and "Open" as named actions.
NamedActionsItem {
    id: root
    required property string rowId
    required property string line
    required property var origin
    required property string tooltip
    required property string spoken
    required property string arrow
    required property bool selected
    required property bool ticked
    // The motion the row turns ticked in.
    property int tickDuration: 150
    property int tickEasing: Easing.InOutQuad
    signal tick()
    signal open()
    signal select()

    readonly property bool hovering: hover.hovered
    implicitHeight: body.implicitHeight + 22
    opacity: ticked ? 0.75 : 1
    Behavior on opacity { NumberAnimation { duration: root.tickDuration; easing.type: root.tickEasing } }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: root.selected ? Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.13)
             : root.hovering ? Qt.rgba(Paper.ink.r, Paper.ink.g, Paper.ink.b, 0.04) : "transparent"
        Behavior on color { ColorAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing } }
    }
    HoverHandler { id: hover }
    // A click anywhere on the row selects it, beside what the box and the
    // text do.
    MouseArea {
        anchors.fill: parent
        onClicked: root.select()
    }

    Row {
        id: body
        Accessible.ignored: true
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 12 - 14
        spacing: 14

        TodoCheck {
            anchors.verticalCenter: parent.verticalCenter
            checked: root.ticked
            motionDuration: root.tickDuration
            motionEasing: root.tickEasing
            onClicked: {
                root.select()
                root.tick()
            }
        }
        Item {
            id: textBlock
            anchors.verticalCenter: parent.verticalCenter
            width: body.width - 22 - 14 - (arrowGlyph.visible ? arrowGlyph.width + 14 : 0)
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
                    color: root.ticked ? Paper.inkSoft : Paper.ink
                    Behavior on color { ColorAnimation { duration: root.tickDuration; easing.type: root.tickEasing } }
                    font.pointSize: 15 * Theme.pointScale
                    font.weight: Font.Medium
                    font.strikeout: root.ticked
                }
                TodoOrigin {
                    width: Math.min(implicitWidth, parent.width)
                    origin: root.origin
                }
            }
            MouseArea {
                // The whole text block, blank parts included, opens the item.
                anchors.fill: parent
                onClicked: {
                    root.select()
                    root.open()
                }
            }
            TodoTip {
                shown: textHover.hovered
                delay: Theme.toolTipDelay
                text: root.tooltip
            }
            HoverHandler { id: textHover }
        }
        Text {
            id: arrowGlyph
            anchors.verticalCenter: parent.verticalCenter
            // It comes and goes with a fade.
            opacity: root.hovering && !root.ticked ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing } }
            text: Kit.glyph(root.arrow)
            textFormat: Text.PlainText
            color: Paper.inkFaint
            font.pointSize: 9 * Theme.pointScale
            font.weight: Font.DemiBold
        }
    }

    Accessible.role: Accessible.ListItem
    Accessible.name: root.spoken
    actionNames: [TodoWords.done, TodoWords.open]
    onActionTriggered: (name) => name === TodoWords.done ? root.tick() : root.open()
}

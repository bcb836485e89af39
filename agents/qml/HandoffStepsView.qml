import QtQuick
import Brenvix

// The steps a coding agent handed over, numbered, each with its round mark
// that ticks it off or opens it again; only the next step shows its detail.
//
// Still missing: the detail read as Markdown with its commands to copy, and
// the extras under each unfinished step; they come with the hand-off views.
Column {
    id: root

    // Maps with "title", "detail", "done" and "next", in order.
    property var steps: []
    // Called with a step's index and whether it is now done.
    property var toggle: null
    // A view per step index, or null.
    property var extras: null

    spacing: 6

    Repeater {
        model: root.steps
        Row {
            id: step
            required property var modelData
            required property int index
            width: root.width
            spacing: 8

            Rectangle {
                id: mark
                width: 20
                height: 20
                radius: 10
                color: step.modelData.done ? Paper.kelp : "transparent"
                border.width: step.modelData.done ? 0 : 1
                border.color: step.modelData.next ? Paper.paperAliasColorA : Theme.hairline
                Text {
                    anchors.centerIn: parent
                    text: step.modelData.done ? Kit.glyph("checkmark") : step.modelData.number
                    textFormat: Text.PlainText
                    color: step.modelData.done ? Theme.cardSurface : Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                Accessible.role: Accessible.CheckBox
                Accessible.name: step.modelData.title
                Accessible.checkable: true
                Accessible.checked: step.modelData.done
                Accessible.onToggleAction: if (root.toggle) root.toggle(step.index, !step.modelData.done)
                Accessible.onPressAction: if (root.toggle) root.toggle(step.index, !step.modelData.done)
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: if (root.toggle) root.toggle(step.index, !step.modelData.done)
                }
            }
            Column {
                width: step.width - mark.width - step.spacing
                spacing: 2
                Text {
                    width: parent.width
                    text: step.modelData.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: step.modelData.done ? Theme.inkSecondary : Theme.primary
                    font.strikeout: step.modelData.done
                    font.pointSize: Theme.bodySize * Theme.pointScale
                }
                Text {
                    visible: step.modelData.detail !== ""
                    width: parent.width
                    text: step.modelData.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.secondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
            }
        }
    }
}

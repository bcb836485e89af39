import QtQuick
import QtQuick.Layouts
import Brenvix

// The row under a message a coding agent wrote for the user to send: Send
// (with its undo window) and Edit, the Later menu and the menu of the
// draft; while the message is edited, Save, Cancel and "esc to cancel".
// Every title, help and entry is the draft object's.
RowLayout {
    id: root

    property LoopCardView card: null
    // The row's name as the card gives it.
    property string row

    readonly property var choices: card ? card.choices : null

    spacing: agentDraft.look.rowSpacing

    AgentDraftCardView {
        id: agentDraft
        card: root.card
    }

    Repeater {
        model: agentDraft.buttons
        LoopCardRowButton {
            required property var modelData
            Layout.alignment: Qt.AlignVCenter
            // Kept at its own size: a title is never squeezed.
            Layout.minimumWidth: implicitWidth
            button: modelData
            rowView: agentDraft
        }
    }
    LoopCardLater {
        visible: !agentDraft.editing && root.choices !== null
        Layout.alignment: Qt.AlignVCenter
        choices: root.choices
    }
    Item {
        visible: agentDraft.editing
        Layout.fillWidth: true
    }
    Text {
        visible: agentDraft.editing
        Layout.alignment: Qt.AlignVCenter
        text: agentDraft.escHint
        textFormat: Text.PlainText
        color: Theme.inkSecondary
        font.pointSize: agentDraft.look.captionSize * Theme.pointScale
    }
    // The menu, with its spacer of at least 4 points.
    Item {
        visible: !agentDraft.editing
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: extras.implicitWidth + agentDraft.look.minSpacer
        implicitHeight: extras.implicitHeight
        CardExtras {
            id: extras
            width: Math.max(0, parent.width - agentDraft.look.minSpacer)
            x: parent.width - implicitWidth
            anchors.verticalCenter: parent.verticalCenter
            extras: agentDraft.extras
            onTriggered: (title, choice) => agentDraft.runExtra(title, choice)
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The row under a coding agent's ask: a permission request ("approval"), a
// question ("question") or a session that finished its turn ("waiting").
// Every word, key hint and help text is the card's; a press hands the
// button's action back to it. Agent text is plain text.
Column {
    id: root

    property LoopCardView card: null
    property string row
    readonly property AgentAnswerRowView agent: card ? card.agentRow : null
    readonly property var buttons: agent ? agent.buttons : []

    spacing: card ? card.actionRowSpacing : 6

    // The next prompt of a session held on its card.
    Row {
        visible: root.agent !== null && root.agent.composes
        width: root.width
        spacing: 4
        C.TextField {
            id: promptField
            width: parent.width - sendPrompt.implicitWidth - parent.spacing
            text: root.agent ? root.agent.prompt : ""
            onTextEdited: root.agent.prompt = text
            onAccepted: root.agent.sendPrompt()
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
            background: Rectangle {
                radius: 8
                color: Theme.hoverWash
                border.color: Theme.hairline
                border.width: 0.5
            }
        }
        PrimaryButton {
            id: sendPrompt
            anchors.verticalCenter: parent.verticalCenter
            text: root.agent ? root.agent.sendPromptTitle : ""
            tint: Paper.sea
            enabled: promptField.text.trim() !== ""
            onClicked: root.agent.sendPrompt()
        }
    }

    // Too many prompts in a row.
    Text {
        visible: text !== ""
        width: root.width
        text: root.agent ? root.agent.note : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.inkSecondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }

    // What is risky about the command asked for.
    Text {
        visible: text !== ""
        width: root.width
        text: root.agent ? root.agent.risk : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Paper.coral
        font.pointSize: Theme.captionSize * Theme.pointScale
        font.weight: Font.DemiBold
    }

    // The agent's questions, answered in the questions view.
    AgentQuestionsView {
        visible: view !== null
        width: root.width
        view: root.agent && root.agent.asks ? root.agent.questionsView : null
    }

    // The buttons, then the extras at the trailing end.
    Item {
        width: root.width
        implicitHeight: Math.max(buttonRow.implicitHeight, extras.implicitHeight)
        Row {
            id: buttonRow
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Repeater {
                model: root.buttons
                KitButton {
                    required property var modelData
                    visible: modelData.look === "primary" || modelData.look === "quiet"
                    kitStyle: modelData.look === "primary" ? KitLook.Primary : KitLook.Quiet
                    tint: modelData.look === "primary" ? Paper.sea : undefined
                    text: modelData.title
                    shortcut: modelData.shortcut
                    help: modelData.help
                    onClicked: root.agent.press(modelData.action)
                }
            }
        }
        // Offered the width after the buttons, drawn at the trailing edge.
        CardExtras {
            id: extras
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, parent.width - buttonRow.width - 8)
            x: parent.width - Math.min(implicitWidth, width)
            extras: root.agent ? root.agent.extras : []
            onTriggered: (title, choice) => root.agent.pressExtra(title)
        }
    }

    // The always-allow link.
    Repeater {
        model: root.buttons
        LinkButton {
            required property var modelData
            visible: modelData.look === "link"
            width: visible ? Math.min(implicitWidth, root.width) : 0
            height: visible ? implicitHeight : 0
            text: modelData.title
            help: modelData.help
            onClicked: root.agent.press(modelData.action)
        }
    }
}

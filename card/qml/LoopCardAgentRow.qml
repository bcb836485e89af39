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

    TurnWorkRow { width: root.width; card: root.card }

    // The next prompt of a session held on its card.
    NextPromptComposer { visible: root.agent !== null && root.agent.composes; width: root.width; composer: root.agent ? root.agent.composer : null }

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
            // At least 4 points between the buttons and the extras.
            width: Math.max(0, parent.width - buttonRow.width - 4)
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
            titleSize: Theme.captionSize
            onClicked: root.agent.press(modelData.action)
        }
    }
}

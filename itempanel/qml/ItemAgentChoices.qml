import QtQuick
import Brenvix

// One button per coding agent that can take the item, the preferred agent
// first; a click hands the item to that agent. The view is the item panel's
// HandOffRowsView or the list card's HandOffAgentChoicesView: both give the
// same choices (list/HandOffAgentChoices.h), chooseAgent and the layout.
Row {
    id: root

    required property QtObject view

    spacing: view.choicesSpacing

    Repeater {
        model: root.view.agentChoices
        PanelButton {
            required property var modelData
            required property int index
            objectName: "agentChoice" + index
            kind: root.view.choiceKind
            size: root.view.buttonSize
            text: modelData.title
            symbol: modelData.symbol
            help: modelData.help
            onClicked: root.view.chooseAgent(index)
        }
    }
}

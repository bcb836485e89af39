import QtQuick
import Brenvix

// The item panel's work row: on the page, the closing words that the main
// row does not show, then the pills of the doing buttons, in a wrapping
// flow. Left out when it holds nothing.
//   PanelWorkRow { view: panel.actionRow; width: parent.width }
FlowLayout {
    id: root

    required property PanelActionRowView view

    visible: view.workRowShown
    spacing: view.workSpacing
    z: 1

    Repeater {
        // Its items join the flow; it takes no place of its own.
        visible: false
        // Counted, so the next item's pills rebind the ones standing.
        model: root.view.work.length
        PanelClosingWord {
            required property int index
            view: root.view
            entry: root.view.work[index] ?? gone
        }
    }
}

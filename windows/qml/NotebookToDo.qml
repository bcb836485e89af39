import QtQuick
import Brenvix

// The "To do" section of a finished meeting's pane: the user's cards, then
// the others', each with its done control. Absent, heading and all, when
// there is nothing to do. Its words come from its view.
Column {
    id: root
    required property NotebookToDoView view

    visible: root.view.shown
    spacing: root.view.spacing

    NotebookHeading {
        width: root.width
        text: root.view.heading
    }
    Repeater {
        model: root.view.rows
        delegate: ToDoRow {
            required property var modelData
            objectName: "toDoRow"
            width: root.width
            who: modelData.who
            what: modelData.what
            due: modelData.due
            onDone: root.view.done(modelData.id)
        }
    }
}

import QtQuick
import Brenvix

// The label of the buttons that start taking notes: a red dot and the words.
Row {
    id: root
    property string title
    property color color: Paper.ink
    property font font

    spacing: 6
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        radius: 5
        color: NotebookLook.takeNotesDot
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        color: root.color
        font: root.font
    }
}

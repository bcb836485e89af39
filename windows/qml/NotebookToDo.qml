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

    Text {
        text: root.view.heading
        textFormat: Text.PlainText
        color: Paper.ink
        font.pointSize: root.view.headingSize * Theme.pointScale
        font.weight: Font.DemiBold
    }
    Repeater {
        model: root.view.rows
        delegate: Row {
            id: row
            required property var modelData
            width: root.width
            spacing: root.view.rowSpacing
            KitButton {
                objectName: "toDoDone"
                kitStyle: KitLook.Icon
                symbol: root.view.doneSymbol
                help: root.view.doneWord
                Accessible.name: row.modelData.doneName
                onClicked: root.view.done(row.modelData.id)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.who
                textFormat: Text.PlainText
                color: Paper.sea
                font.pointSize: root.view.rowSize * Theme.pointScale
                font.weight: Font.Medium
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, root.width - x - (due.visible ? due.width + root.view.rowSpacing : 0))
                text: row.modelData.what
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Paper.ink
                font.pointSize: root.view.rowSize * Theme.pointScale
            }
            Text {
                id: due
                anchors.verticalCenter: parent.verticalCenter
                visible: row.modelData.due.length > 0
                text: row.modelData.due
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font.pointSize: root.view.dueSize * Theme.pointScale
            }
        }
    }
}

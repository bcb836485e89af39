import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The simple look's search in the list column's place: a plain field,
// "Search or ask", with the search button at its right, and under it one
// row per result, the highlighted one selected. Every text, row and key
// comes from `search` (capture/SimpleSearch.h); this only draws.
//   SimpleSearch { search: <SimpleSearchModel> }
FocusScope {
    id: root
    required property SimpleSearchModel search
    readonly property var texts: search.texts

    Component.onCompleted: input.forceActiveFocus()

    Connections {
        target: root.search
        // The chosen row comes into view with the least movement, in the
        // quick spring.
        function onSelectionChanged() {
            if (root.search.selectedIndex >= 0)
                reveal.showRow(root.search.selectedIndex)
        }
    }

    Item {
        id: fieldLine
        x: 16
        y: 12
        width: parent.width - 2 * x
        height: Math.max(input.implicitHeight, button.implicitHeight)

        TextInput {
            id: input
            anchors.left: parent.left
            anchors.right: button.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.search.query
            onTextEdited: root.search.query = text
            focus: true
            color: Theme.primary
            clip: true
            selectByMouse: true
            font.pointSize: root.texts.fieldSize * Theme.pointScale
            Keys.onPressed: (event) => { event.accepted = root.search.key(event.key) }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                visible: input.text === ""
                text: root.texts.prompt
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.secondary
                font: input.font
            }
            Accessible.role: Accessible.EditableText
            Accessible.name: root.texts.prompt
        }
        IconButton {
            id: button
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            symbol: "magnifyingglass"
            help: root.texts.search
            isActive: true
            onClicked: root.search.close()
        }
    }

    ScrollIntoView { id: reveal; flickable: rows }
    // The rows fade out at an edge while more lies beyond it.
    ScrollEdgeFades {
        anchors.top: fieldLine.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        flickable: rows
        ListView {
            id: rows
            anchors.fill: parent
            clip: true
            model: root.search
            boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
            C.ScrollBar.vertical: C.ScrollBar { policy: C.ScrollBar.AsNeeded }
            delegate: SimpleRow {
                required property var rowData
                required property int index
                width: ListView.view.width
                row: rowData
                selected: index === root.search.selectedIndex
                onClicked: root.search.perform(index)
            }
            footer: Text {
                visible: root.search.nothingFound
                height: visible ? implicitHeight + 16 : 0
                x: 16
                topPadding: 8
                text: root.texts.nothingFound
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: Theme.bodySize * Theme.pointScale
            }
        }
    }
}

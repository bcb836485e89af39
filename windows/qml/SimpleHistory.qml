import QtQuick
import Brenvix

// The simple look's history: the searchable list of what was done, newest
// first, and beside it the page of the current entry. The list column takes
// the keys; every text, choice and key rule comes from `history`.
FocusScope {
    id: root
    required property HistoryListModel history

    // Ctrl+F anywhere on the page shows or hides the search.
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_F && (event.modifiers & Qt.ControlModifier)) {
            root.history.toggleSearch()
            event.accepted = true
        }
    }
    Component.onCompleted: listColumn.forceActiveFocus()

    Connections {
        target: root.history
        // The field sits inside the list column: it lets go of the focus
        // first, or the column would hand it straight back.
        function onFocusListAsked() {
            field.focus = false
            listColumn.forceActiveFocus()
        }
        function onFocusFieldAsked() { field.forceActiveFocus() }
        // The chosen row comes into view with the least movement, as a
        // short glide.
        function onSelectionMoved(row) { follow.showRow(row) }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.windowPaper
    }

    FocusScope {
        id: listColumn
        width: root.history.listWidth
        height: parent.height
        activeFocusOnTab: true
        Keys.onPressed: (event) => {
            event.accepted = root.history.key(event.key, event.modifiers, event.text, event.isAutoRepeat)
        }

        Item {
            id: header
            x: 20
            y: 18
            width: parent.width - 40
            height: Math.max(26, title.implicitHeight)
            Text {
                id: title
                visible: !root.history.searching
                anchors.verticalCenter: parent.verticalCenter
                text: root.history.title
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: 20 * Theme.pointScale
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            TextInput {
                id: field
                visible: root.history.searching
                anchors.left: parent.left
                anchors.right: buttons.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: root.history.query
                onTextEdited: root.history.query = text
                color: Theme.primary
                clip: true
                font.pointSize: 17 * Theme.pointScale
                Accessible.role: Accessible.EditableText
                Accessible.name: root.history.searchPlaceholder
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Escape) {
                        root.history.endSearch()
                        event.accepted = true
                    } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        field.focus = false
                        listColumn.forceActiveFocus()
                        event.accepted = true
                    }
                }
                Text {
                    visible: field.text === ""
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.history.searchPlaceholder
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font: field.font
                }
            }
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                IconButton {
                    symbol: "magnifyingglass"
                    help: root.history.searchHelp
                    isActive: root.history.searching
                    onClicked: root.history.toggleSearch()
                }
                IconButton {
                    symbol: "xmark"
                    help: root.history.closeHelp
                    onClicked: root.history.close()
                }
            }
        }

        // The rows fade out at an edge while more lies beyond it.
        ScrollEdgeFades {
            anchors.top: header.bottom
            anchors.topMargin: 10
            anchors.bottom: parent.bottom
            width: parent.width
            flickable: rows
            ListView {
                id: rows
                objectName: "historyRows"
                anchors.fill: parent
                clip: true
                leftMargin: 8
                rightMargin: 8
                bottomMargin: 8
                boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
                model: root.history
                reuseItems: true
                highlightFollowsCurrentItem: false
                delegate: Item {
                    id: line
                    required property int index
                    required property var row
                    required property bool selected
                    required property bool chosen
                    width: rows.width - 16
                    height: face.implicitHeight
                    SimpleRow {
                        id: face
                        width: parent.width
                        row: line.row
                        selected: line.selected
                        chosen: line.chosen
                        onClicked: root.history.choose(line.index)
                    }
                }
                ScrollIntoView { id: follow; flickable: rows }
            }
        }
    }

    Rectangle {
        id: hairline
        x: listColumn.width
        width: 1
        height: parent.height
        color: Theme.hairline
    }

    // The page of the current entry, or why there is none.
    Rectangle {
        x: hairline.x + 1
        width: parent.width - x
        height: parent.height
        color: Theme.solidFill
        HistoryEntry {
            anchors.fill: parent
            visible: root.history.entry.hasEntry
            entry: root.history.entry
        }
        Text {
            visible: !root.history.entry.hasEntry
            anchors.centerIn: parent
            text: root.history.emptyText
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: 13 * Theme.pointScale
        }
    }
}

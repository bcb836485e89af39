import QtQuick
import Brenvix

// A run of cards: an optional heading, then one card row per item, joined
// into blocks as their positions say. Each row reports where it stands in
// the list, for the list area's scrolling.
Item {
    id: root
    property var row
    property Item list
    readonly property CardStackModel stack: row ? row.stack : null
    implicitHeight: column.implicitHeight + (row ? row.topPadding : 0)

    // The run moved within the list: its rows report again.
    signal moved()
    onYChanged: moved()

    Column {
        id: column
        y: root.row ? root.row.topPadding : 0
        width: root.width
        spacing: root.stack ? root.stack.spacing : 0

        SectionLabel {
            visible: root.row ? root.row.title !== "" : false
            width: parent.width
            glassSea: root.list ? root.list.glassSea : false
            inset: 12
            title: root.row ? root.row.title : ""
            trailing: root.row ? root.row.count : ""
        }
        Repeater {
            model: root.stack
            delegate: LoopCard {
                id: cardRow
                required property var model
                width: column.width
                layout: "card"
                loopId: model.id
                title: model.title
                counterpart: model.counterpart
                position: model.position
                isFocused: model.focused
                card: model.card
                finalList: root.list ? root.list.finalList : false
                glassSea: root.list ? root.list.glassSea : false

                function report() {
                    if (!root.list || !root.list.sections)
                        return
                    const at = cardRow.mapToItem(root.list, 0, 0)
                    root.list.sections.reportRowRect(cardRow.model.id, at.x, at.y, cardRow.width, cardRow.height)
                }
                onYChanged: report()
                onHeightChanged: report()
                Component.onCompleted: report()
                Connections {
                    target: root
                    function onMoved() { cardRow.report() }
                }

                // The item's menu, from a right click on its row.
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: (point) => {
                        const menu = cardRow.card ? cardRow.card.contextMenu() : null
                        if (menu)
                            rowMenu.createObject(cardRow, { menu: menu }).popup(point.position.x, point.position.y)
                    }
                }
                Component {
                    id: rowMenu
                    RowMenu {
                        onClosed: destroy()
                    }
                }
            }
        }
    }
}

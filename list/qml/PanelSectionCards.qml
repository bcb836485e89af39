import QtQuick
import Brenvix

// A run of cards: an optional heading, then one row per item: a card row
// joined into blocks as their positions say, with the space above it that
// the row gives, or the compact list's one-line simple row. Each row
// reports where it stands in the list, for the list area's scrolling.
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
            inset: root.list && root.list.sections ? root.list.sections.metrics.labelInset : 0
            title: root.row ? root.row.title : ""
            trailing: root.row ? root.row.count : ""
        }
        Repeater {
            model: root.stack
            delegate: Item {
                id: cardRow
                required property var model
                width: column.width
                implicitHeight: model.spaceAbove + shown.height + model.spaceBelow
                height: implicitHeight

                // A row that comes once the list stands fades in; a card row
                // also moves in from the top edge.
                transform: Translate { id: slide }
                ParallelAnimation {
                    id: appear
                    PanelAnimation { target: cardRow; property: "opacity"; from: 0; to: 1 }
                    PanelAnimation {
                        target: slide
                        property: "y"
                        from: cardRow.model.simple || !root.list || !root.list.sections
                              ? 0 : -root.list.sections.metrics.enterOffset
                        to: 0
                    }
                }

                function report() {
                    if (!root.list || !root.list.sections)
                        return
                    const at = shown.mapToItem(root.list, 0, 0)
                    root.list.sections.reportRowRect(cardRow.model.id, at.x, at.y, shown.width, shown.height)
                }
                onYChanged: report()
                onHeightChanged: report()
                Component.onCompleted: {
                    report()
                    if (root.list && root.list.settled)
                        appear.start()
                }
                Connections {
                    target: root
                    function onMoved() { cardRow.report() }
                }

                Loader {
                    id: shown
                    y: cardRow.model.spaceAbove
                    width: cardRow.width
                    sourceComponent: cardRow.model.simple ? simpleRow : loopCard
                    height: item ? item.implicitHeight : 0
                }

                Component {
                    id: simpleRow
                    PanelSimpleRow {
                        metrics: root.list && root.list.sections ? root.list.sections.metrics : ({})
                        name: cardRow.model.name
                        title: cardRow.model.title
                        selected: cardRow.model.selected
                        chosen: cardRow.model.chosen
                        onTapped: root.list.sections.tapSimpleRow(cardRow.model.id)
                    }
                }
                Component {
                    id: loopCard
                    LoopCard {
                        id: card
                        layout: "card"
                        loopId: cardRow.model.id
                        title: cardRow.model.title
                        counterpart: cardRow.model.counterpart
                        position: cardRow.model.position
                        isFocused: cardRow.model.focused
                        isSelected: cardRow.model.selected
                        card: cardRow.model.card
                        finalList: root.list ? root.list.finalList : false
                        glassSea: root.list ? root.list.glassSea : false

                        // In the compact list a card opens in the main window.
                        TapHandler {
                            enabled: cardRow.model.opens
                            onTapped: root.list.sections.openCard(cardRow.model.id)
                        }
                        // The item's menu, from a right click on its row.
                        TapHandler {
                            acceptedButtons: Qt.RightButton
                            onTapped: (point) => {
                                const menu = card.card ? card.card.contextMenu() : null
                                if (menu)
                                    rowMenu.createObject(card, { menu: menu }).popup(point.position.x, point.position.y)
                            }
                        }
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

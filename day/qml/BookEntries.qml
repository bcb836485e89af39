import QtQuick
import Brenvix

// The activity entries of a page: one History row each, 2 points apart; a
// press opens an entry (closing the one open before) or closes it. Only the rows
// within sight of the scroll view the list stands in are made: the list
// tells its model what of it is in sight, and places the rows it gets at
// their tops.
Item {
    id: root
    // The entries (BookEntriesModel).
    required property var entries
    readonly property var size: entries.layout

    // The nearest scroll view above the list; none: the whole list is in sight.
    readonly property Item viewport: {
        for (let item = root.parent; item; item = item.parent) {
            const view = item.parent
            if (view && view.contentItem === item && view.contentY !== undefined)
                return view
        }
        return null
    }
    // The part of the list in sight, from its top: the scroll view's
    // window less the list's place in what it scrolls (every item on the
    // way is read, so a move of any of them places the rows again).
    readonly property point sight: {
        if (!root.visible)
            return Qt.point(0, -1)
        if (!root.viewport)
            return Qt.point(0, Number.POSITIVE_INFINITY)
        let y = 0
        for (let item = root; item && item !== root.viewport.contentItem; item = item.parent)
            y += item.y
        const top = root.viewport.contentY - y
        return Qt.point(top, top + root.viewport.height)
    }
    onSightChanged: entries.setSight(sight.x, sight.y)

    // The height of a row not drawn yet: a sentence and a second line.
    readonly property real rowHeight: 2 * lineMeasure.implicitHeight + 2 * size.rowPadY
    onRowHeightChanged: entries.setMeasures(rowHeight, 0)
    // A list handed another model tells it too.
    function tellModel() {
        entries.setMeasures(rowHeight, 0)
        entries.setSight(sight.x, sight.y)
    }
    onEntriesChanged: tellModel()
    Component.onCompleted: tellModel()

    implicitHeight: entries.height

    Text {
        id: lineMeasure
        visible: false
        text: "Hg"
        textFormat: Text.PlainText
        font.pointSize: root.size.sentenceSize * Theme.pointScale
    }

    Repeater {
        model: root.entries
        delegate: Item {
            id: slot
            required property var row
            required property real rowTop
            x: -root.size.outset
            y: rowTop
            width: root.width + 2 * root.size.outset
            height: entry.implicitHeight
            HistoryRow {
                id: entry
                width: slot.width
                row: slot.row
                history: root.entries
                // The list places the rows below by the height this one drew at.
                onImplicitHeightChanged: root.entries.setRowHeight(slot.row.entryId, implicitHeight)
                Component.onCompleted: root.entries.setRowHeight(slot.row.entryId, implicitHeight)
            }
        }
    }
}

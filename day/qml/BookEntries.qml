import QtQuick
import Brenvix

// The activity entries of a page: one row each, 2 points apart; a press
// opens an entry (closing the one open before) or closes it. Only the rows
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

    // A collapsed row's height, and the open entry's detail's (measured here
    // so that the rows below it are placed while it is out of sight).
    readonly property real rowHeight: lineMeasure.implicitHeight + 2 * size.padY
    readonly property real detailHeight: entries.expandedDetail === "" ? 0 : detailMeasure.implicitHeight
    onRowHeightChanged: entries.setMeasures(rowHeight, detailHeight)
    onDetailHeightChanged: entries.setMeasures(rowHeight, detailHeight)
    // A list handed another model tells it too.
    function tellModel() {
        entries.setMeasures(rowHeight, detailHeight)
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
        font.pointSize: root.size.lineSize * Theme.pointScale
    }
    Text {
        id: detailMeasure
        visible: false
        width: root.width
        text: root.entries.expandedDetail
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pointSize: root.size.momentSize * Theme.pointScale
    }

    Repeater {
        model: root.entries
        delegate: BookEntryRow {
            required property var row
            required property real rowTop
            required property real rowHeight
            entry: row
            y: rowTop
            height: rowHeight
            size: root.size
            width: root.width + 2 * root.size.outset
            onToggled: (id) => root.entries.toggle(id)
        }
    }
}

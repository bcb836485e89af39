import QtQuick
import Brenvix

// A run of cards: an optional heading, then one row per item: a card row
// joined into blocks as their positions say, with the space above it that
// the row gives, or the compact list's one-line simple row. Each row
// reports where it stands in the list, for the list area's scrolling.
//
// Inside the list's scroll view only the rows in its view are made (and a
// few around them): the run's rows are a list view as tall as the part of
// the run the scroll view shows, its content moved with the scroll view's.
// The run is as tall as all its rows, those not made counted at the list
// view's estimate.
Item {
    id: root
    property var row
    property Item list
    readonly property CardStackModel stack: row ? row.stack : null
    readonly property real spacing: stack ? stack.spacing : 0

    // Where the rows start, under the padding and the heading.
    readonly property real rowsTop: (row ? row.topPadding : 0) + (heading.item ? heading.item.height + spacing : 0)
    // The rows' content position at the top of the first row. The list view
    // places the rows it makes next to those it has, so this holds while
    // the list scrolls; it is taken again whenever the first row is made.
    property real origin: 0
    readonly property real rowsHeight: cards.count > 0 ? Math.max(0, cards.originY + cards.contentHeight - origin) : 0
    implicitHeight: rowsTop + rowsHeight

    // The run's top in the list (the run is the item of one of the list's
    // parts), and the stretch of its rows the scroll view shows.
    readonly property real runTop: parent ? parent.y : 0
    readonly property bool windowed: list ? list.windowed : false
    readonly property real viewTop: list ? list.viewTop : 0
    readonly property real viewHeight: list ? list.viewHeight : 0

    // The list view is placed over the stretch the scroll view shows once
    // what it hangs on has settled for this turn (its own rows feed back
    // into the run's height, and so into the scroll view).
    function place() {
        const top = windowed ? Math.min(Math.max(viewTop - runTop - rowsTop, 0), rowsHeight) : 0
        const bottom = windowed ? Math.min(Math.max(viewTop + viewHeight - runTop - rowsTop, 0), rowsHeight) : rowsHeight
        const height = Math.max(0, bottom - top)
        // Only what moved: each of these relayouts the list view.
        if (cards.y !== rowsTop + top)
            cards.y = rowsTop + top
        if (cards.height !== height)
            cards.height = height
        if (cards.contentY !== origin + top)
            cards.contentY = origin + top
    }
    // Timers rather than Qt.callLater: they go with the run when it goes.
    function placeSoon() { placing.restart() }
    Timer { id: placing; interval: 0; onTriggered: root.place() }
    function takeOriginSoon() { takingOrigin.restart() }
    Timer { id: takingOrigin; interval: 0; onTriggered: root.takeOrigin() }
    onWindowedChanged: placeSoon()
    onViewTopChanged: placeSoon()
    onViewHeightChanged: placeSoon()
    onRowsHeightChanged: placeSoon()

    // The run moved within the list: its rows report again.
    signal moved()
    onRunTopChanged: { moved(); placeSoon() }
    onRowsTopChanged: { moved(); placeSoon() }
    onOriginChanged: { moved(); placeSoon() }
    Component.onCompleted: place()

    // The row of the run's first card while it is made: the list view's
    // origin is then exactly where that row stands (or is going to).
    property Item firstRow: null
    // The ids of the cards whose rows are made.
    property var made: ({})
    onFirstRowChanged: takeOriginSoon()
    function takeOrigin() {
        if (firstRow && Math.abs(cards.originY - origin) > 0.25)
            origin = cards.originY
    }

    // The heading, made only for a run that has one.
    Loader {
        id: heading
        y: root.row ? root.row.topPadding : 0
        active: root.row ? root.row.title !== "" : false
        width: root.width
        sourceComponent: SectionLabel {
            width: root.width
            inset: root.list && root.list.sections ? root.list.sections.metrics.labelInset : 0
            title: root.row ? root.row.title : ""
            trailing: root.row ? root.row.count : ""
        }
    }

    // A card the list area looks for whose row has not reported: where it would
    // stand, at the list view's estimate, until its row is made and reports.
    Connections {
        target: root.list ? root.list.sections : null
        function onRowWanted(id) {
            if (!root.stack || cards.count === 0)
                return
            const index = root.stack.indexOf(id)
            if (index < 0 || root.made[id])
                return
            const stride = (root.rowsHeight + root.spacing) / cards.count
            root.list.sections.reportRowRect(id, 0, root.runTop + root.rowsTop + index * stride, root.width,
                                             Math.max(1, stride - root.spacing))
        }
    }

    ListView {
        id: cards
        // Placed by the run (place()), and moved only with the list's
        // scroll view, never on its own; the margins keep it from pulling
        // its content back into its bounds.
        width: root.width
        interactive: false
        topMargin: 100000
        bottomMargin: 100000
        cacheBuffer: root.list && root.list.sections ? root.list.sections.rowsAhead : 0
        // The first row stays made, as the list view's current item, however
        // far the list scrolls: the rows' origin is taken from it, and taken
        // again from the next when rows before those shown leave.
        currentIndex: 0
        keyNavigationEnabled: false
        highlightFollowsCurrentItem: false
        spacing: root.spacing
        model: root.stack

        onOriginYChanged: root.takeOriginSoon()

        // A row leaving washes out (drifting and blurring in the glass
        // look); the rows under it close the gap with the panel's motion.
        remove: WashOut {}
        displaced: Transition {
            PanelAnimation { property: "y" }
        }

        delegate: WashRow {
            id: cardRow
            required property var model
            required property int index
            // The card's id, kept for the report once the row is let go.
            property string rowId: ""
            // A row the focus may reach next makes ahead what only a focused
            // card shows once it has stood there a while, so that a card
            // passing through (moving, scrolling by) costs only its head.
            property bool rested: false
            Timer {
                interval: root.list && root.list.sections ? root.list.sections.metrics.prepareAfterMs : 0
                running: !cardRow.leaving && !cardRow.rested && cardRow.model.prepared === true
                onTriggered: cardRow.rested = true
            }
            objectName: "cardRow:" + rowId
            width: ListView.view ? ListView.view.width : 0
            height: model.spaceAbove + shown.height + model.spaceBelow
            still: !Environment.glassSea

            // A row that comes once the list stands fades in; a card row
            // also moves in from the top edge, its whole height.
            ListView.onAdd: {
                if (root.list && root.list.settled)
                    appearing.createObject(cardRow, {
                        content: shown,
                        slide: slide,
                        moves: !cardRow.model.simple && root.list.sections !== null
                    }).start()
            }
            ListView.onRemove: {
                leaving = true
                claimFirst()
                forget()
            }
            function claimFirst() {
                if (index === 0 && !leaving)
                    root.firstRow = cardRow
                else if (root.firstRow === cardRow)
                    root.firstRow = null
            }
            onIndexChanged: claimFirst()

            function report() {
                if (leaving || rowId === "" || !root.list || !root.list.sections)
                    return
                root.list.sections.reportRowRect(rowId, 0, root.runTop + root.rowsTop + cardRow.y - root.origin
                                                 + cardRow.model.spaceAbove, shown.width, shown.height)
            }
            function forget() {
                delete root.made[rowId]
                if (rowId !== "" && root.list && root.list.sections)
                    root.list.sections.reportRowRect(rowId, 0, 0, 0, 0)
            }
            onYChanged: report()
            onHeightChanged: report()
            Component.onCompleted: {
                rowId = model.id
                root.made[rowId] = true
                report()
                claimFirst()
            }
            // Scrolled away: the row reports nothing more, and the card's
            // view stops following the list until the row is drawn again.
            Component.onDestruction: {
                if (leaving)
                    return
                forget()
                if (root.stack && rowId !== "")
                    root.stack.releaseCard(rowId)
            }
            Connections {
                target: root
                function onMoved() { cardRow.report() }
            }

            Loader {
                id: shown
                objectName: "cardView"
                y: cardRow.model.spaceAbove
                width: cardRow.width
                sourceComponent: cardRow.model.simple ? simpleRow : loopCard
                height: item ? item.implicitHeight : 0
                transform: EdgeMove { id: slide; item: shown }
            }

            // The compact list's row comes from its file when the first one
            // shows; it binds to its row and its run.
            Component {
                id: simpleRow
                Loader {
                    Component.onCompleted: setSource("PanelSimpleRow.qml", { row: cardRow, run: root })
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
                    prepared: cardRow.rested
                    card: cardRow.model.card
                    finalList: root.list ? root.list.finalList : false

                    // In the compact list a card opens in the main window.
                    TapHandler {
                        enabled: cardRow.model.opens
                        onTapped: root.list.sections.openCard(cardRow.model.id)
                    }
                    HoverHandler {
                        enabled: cardRow.model.opens
                        cursorShape: Qt.PointingHandCursor
                    }
                }
            }
        }
    }
    // A row's coming in, made only for the rows that come once the list
    // stands: it fades in, a card row moving in from the top edge.
    Component {
        id: appearing
        ParallelAnimation {
            id: appear
            property Item content
            property EdgeMove slide
            property bool moves: false
            onFinished: destroy()
            PanelAnimation { target: appear.content; property: "opacity"; from: 0; to: 1 }
            PanelAnimation { target: appear.slide; property: "away"; from: appear.moves ? 1 : 0; to: 0 }
        }
    }
}

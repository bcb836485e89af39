import QtQuick
import Brenvix

// The panel's list: its parts stacked in the order the sections model
// gives, each drawn by the delegate of its kind. Rows come, go and move
// with the model, so the cards keep their state.
//
// The parts shown with the list stand at once. A part that comes later
// comes in with its motion, and one that goes leaves with it, drawn until
// its motion ends while the parts under it close up: a fade; a fade moving
// in from the top edge (the meeting of the moment); or a fade shrinking to
// 0.96 toward its top (the day's plan card) or to 0.94 toward its centre
// (the clear day), which under reduced motion is a fade alone. The list is
// as tall as its parts, and never scrolls itself.
ListView {
    id: root

    property PanelListSectionsModel sections: null
    property bool finalList: false

    spacing: sections ? sections.spacing : 8
    // A part that goes is drawn only inside the list, and only while the
    // list is not laid out again (a new layout lets it go at once): the
    // list keeps the height it had until the part's motion has ended.
    property real held: 0
    implicitHeight: Math.max(contentHeight, held)
    Connections {
        target: root.sections
        function onRowsAboutToBeRemoved() {
            root.held = Math.max(root.held, root.height)
            letGo.restart()
        }
    }
    Timer {
        id: letGo
        interval: Theme.changeDuration
        onTriggered: root.held = 0
    }
    interactive: false
    boundsBehavior: Flickable.StopAtBounds
    // Every part is made and counts as in view, wherever the list's height
    // stands at the moment: a part that comes or goes below it still moves.
    displayMarginBeginning: 100000
    displayMarginEnd: 100000
    keyNavigationEnabled: false
    highlightFollowsCurrentItem: false
    currentIndex: -1

    // The scroll view the list lies in, given by the list's host; without
    // one every row of the list is made. With one the card runs make only
    // the rows the scroll view shows: `viewTop` and `viewHeight` are the
    // stretch it shows, in the coordinates of the list's parts.
    property Flickable scroller: null
    readonly property bool windowed: scroller !== null
    readonly property real viewTop: scroller
        ? (scroller.contentY, scroller.contentHeight, scroller.height, root.y, contentY,
           root.contentItem.mapFromItem(scroller, 0, 0).y) : 0
    readonly property real viewHeight: scroller ? scroller.height : 0

    // Parts shown with the list stand at once, and so do those that its
    // first moments bring (the list fills over a few turns as its models
    // follow each other); later ones come and go with their motion, and
    // only then do the others make room or close up.
    property bool settled: false
    Timer {
        id: settling
        interval: Theme.changeDuration
        running: true
        onTriggered: root.settled = true
    }
    // Saved files read once the list was shown (their key came late) bring
    // the whole list at once: it stands at once as on the first frame.
    Connections {
        target: root.sections
        function onListRead() {
            root.settled = false
            settling.restart()
        }
    }

    model: root.sections
    delegate: Loader {
        id: part
        width: root.width
        // The kind of part it draws, which names its view, and the kind
        // its item was made for.
        // A part that leaves keeps what it drew, and its motion, until it
        // has gone.
        readonly property string kind: model.delegate ?? ""
        readonly property string rowMotion: model.motion ?? ""
        property string motion: "none"
        property string placed: ""
        onKindChanged: if (kind !== "" && !leaving) root.place(part, model)
        onRowMotionChanged: if (rowMotion !== "" && !leaving) motion = rowMotion
        Component.onCompleted: {
            motion = rowMotion !== "" ? rowMotion : "none"
            root.place(part, model)
        }

        // 1 while the part stands, 0 before it comes and once it has gone:
        // the view's transitions move it.
        property real shown: 1
        // Set as the part starts to leave: a part without a motion goes at
        // once, one with a motion takes no click or key until it has gone.
        property bool leaving: false
        enabled: !leaving
        readonly property bool moves: motion !== "none"
        readonly property bool shrinks: !Appearance.reduceMotion
                                        && (motion === "shrinkTop" || motion === "shrinkCentre")
        visible: !(leaving && !moves)
        opacity: moves ? shown : 1
        scale: !shrinks ? 1 : motion === "shrinkTop" ? 0.96 + 0.04 * shown : 0.94 + 0.06 * shown
        transformOrigin: motion === "shrinkTop" ? Item.Top : Item.Center
        transform: Translate {
            y: part.motion === "dropIn" ? -(1 - part.shown) * part.height : 0
        }
    }

    add: Transition {
        enabled: root.settled
        PropertyAction { property: "shown"; value: 0 }
        PanelAnimation { property: "shown"; to: 1 }
    }
    remove: Transition {
        enabled: root.settled
        PropertyAction { property: "leaving"; value: true }
        PanelAnimation { property: "shown"; to: 0 }
    }
    // The parts under one that comes or goes make room or close up.
    displaced: Transition {
        enabled: root.settled
        PanelAnimation { property: "y" }
    }

    // Each part is made with its row and the list, so that what it draws
    // is worked out once: its view comes from the file the sections name,
    // or for the parts most lists show, from the list's own.
    readonly property var madeParts: ({
        cards: Qt.resolvedUrl("PanelSectionCards.qml"), head: Qt.resolvedUrl("PanelListHead.qml"),
        shareClear: Qt.resolvedUrl("PanelShareClear.qml"), finalNotes: Qt.resolvedUrl("PanelFinalNotes.qml")
    })
    function place(part, row) {
        if (part.placed === row.delegate)
            return
        part.placed = row.delegate
        part.setSource(row.view !== "" ? row.view : madeParts[row.delegate], { row: row, list: root })
    }
}

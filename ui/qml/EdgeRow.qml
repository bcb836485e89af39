import QtQuick
import Brenvix

// A view's transient row that comes in from an edge (the bottom unless told
// otherwise), its whole size, as it fades in, and goes back out to it the
// same way with what it last showed. `values` is what it shows; `shown` runs
// from 0 (gone past the edge) to 1 (in place). On its way out it takes no
// click or key.
//
// A view keeps two: its current row, and a leaving one (disabled) that
// takes the current row's values away when what the view holds changes its
// identity, while the current row comes in with the new values. The first
// row is simply there: the view settles the current row once it is made,
// and follows what it holds from then on.
//   component Line: EdgeRow { duration: 200; Text { text: parent.values.words || "" } }
//   Line { id: current; leavingRow: leaving }
//   Line { id: leaving; enabled: false }
//   Component.onCompleted: current.settle(shows())
//   onChanged: current.follow(view.shown ? shows() : null, "identity")
Item {
    id: row
    property var values: ({})
    // 1 in place, 0 gone past the edge.
    property real shown: 0
    // On its way out: it takes no click or key as it goes.
    property bool exiting: false
    property int edge: Qt.BottomEdge
    property int duration: Theme.changeDuration
    // The row that takes this one's values away when another identity
    // comes.
    property Item leavingRow: null
    property bool settled: false

    function come() {
        away.stop()
        exiting = false
        coming.restart()
    }
    function go() {
        coming.stop()
        if (shown > 0) {
            exiting = true
            away.restart()
        }
    }
    // The first values (none: nothing shows) stand in place at once.
    function settle(next) {
        if (next) {
            values = next
            shown = 1
        }
        settled = true
    }
    // What the view holds now (none: the view closes and the row goes): a
    // new identity (`next[identityKey]`) comes in while the leaving row
    // takes the old values away; the same identity shows its new values.
    function follow(next, identityKey) {
        if (!settled)
            return
        if (!next) {
            go()
            return
        }
        if (values[identityKey] !== next[identityKey] && shown > 0 && leavingRow) {
            leavingRow.values = values
            leavingRow.shown = shown
            leavingRow.go()
            values = next
            shown = 0
            come()
        } else {
            values = next
            if (shown < 1)
                come()
        }
    }

    NumberAnimation { id: coming; target: row; property: "shown"; to: 1; duration: row.duration; easing.type: Theme.changeEasing }
    NumberAnimation { id: away; target: row; property: "shown"; to: 0; duration: row.duration; easing.type: Theme.changeEasing }
    opacity: shown
    visible: shown > 0
    enabled: !exiting
    transform: EdgeMove { item: row; edge: row.edge; away: 1 - row.shown }
}

import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The scrolling list of a People page or column: the entries of `rows`, with
// the row at `keepInView` scrolled into view (the least scrolling that shows
// it) each time it changes. Clicks and menus go back by the entry's id.
// Its edges fade while more lies scrolled away above or below.
Item {
    id: root

    required property PeopleListModel rows
    property int keepInView: -1
    property real padX: 8
    property real padBottom: 10
    property bool indicators: true
    // The colour behind the list, into which the edges fade where there are
    // no shaders.
    property color backdrop: Theme.windowPaper
    readonly property real contentHeight: column.height + padBottom
    signal open(string id)
    signal menu(string id, Item at, real x, real y)

    // The drawn entry at `index`, or null.
    function entryAt(index) { return index >= 0 ? entries.itemAt(index) : null }

    function scrollTo(index) {
        const item = index >= 0 ? entries.itemAt(index) : null
        if (!item)
            return
        const top = item.y
        const bottom = item.y + item.height
        let to = flick.contentY
        if (top < to)
            to = top
        else if (bottom > to + flick.height)
            to = bottom - flick.height
        to = Math.max(0, Math.min(to, flick.contentHeight - flick.height))
        if (to === flick.contentY)
            return
        scroll.from = flick.contentY
        scroll.to = to
        scroll.restart()
    }
    onKeepInViewChanged: scrollTo(keepInView)

    // The fades draw through a layer, switched on only once everything
    // around the list is made (its parents may still be building it).
    property bool fades: false
    Component.onCompleted: Qt.callLater(() => fades = true)

    ScrollEdgeFades {
        anchors.fill: parent
        flickable: root.fades ? flick : null
        backdrop: root.backdrop

        Flickable {
            id: flick
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: root.contentHeight
            boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
            C.ScrollBar.vertical: C.ScrollBar {
                policy: root.indicators && flick.contentHeight > flick.height ? C.ScrollBar.AsNeeded : C.ScrollBar.AlwaysOff
            }

            Column {
                id: column
                x: root.padX
                width: flick.width - 2 * root.padX
                spacing: 2
                Repeater {
                    id: entries
                    model: root.rows
                    delegate: PeopleEntry {
                        width: column.width
                        onOpen: (id) => root.open(id)
                        onMenu: (id, at, x, y) => root.menu(id, at, x, y)
                    }
                }
            }
            NumberAnimation {
                id: scroll
                target: flick
                property: "contentY"
                duration: Theme.pressDuration
                easing.type: Theme.pressEasing
            }
        }
    }
}

import QtQuick
import Brenvix

// Scrolls a list the least that brings an item of its content into view,
// with the quick spring (the short ease under reduced motion); a move asked
// while one runs starts from where that one was going. A list view's row
// that may not be made yet is brought in by its index.
//   ScrollIntoView { id: reveal; flickable: list }   ...   reveal.show(row)
//   ScrollIntoView { id: reveal; flickable: listView } ... reveal.showRow(index)
NumberAnimation {
    id: root
    required property Flickable flickable

    target: flickable
    property: "contentY"
    duration: Theme.pressDuration
    easing.type: Theme.pressEasing

    function show(item) {
        const view = root.flickable
        const top = item.mapToItem(view.contentItem, 0, 0).y
        const bottom = top + item.height
        const first = view.originY - view.topMargin
        const last = Math.max(first, view.originY + view.contentHeight + view.bottomMargin - view.height)
        const from = root.running ? root.to : view.contentY
        let to = from
        if (top < to)
            to = top
        else if (bottom > to + view.height)
            to = bottom - view.height
        to = Math.max(first, Math.min(to, last))
        if (to === from)
            return
        root.stop()
        root.from = view.contentY
        root.to = to
        root.start()
    }

    function showRow(index) {
        const view = root.flickable
        root.stop()
        const from = view.contentY
        view.positionViewAtIndex(index, ListView.Contain)
        const to = view.contentY
        view.contentY = from
        if (to === from)
            return
        root.from = from
        root.to = to
        root.start()
    }
}

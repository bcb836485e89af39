import QtQuick

// Makes its item the first time `needed` is true, and keeps it after, so
// that a window's first frame does not make what it does not show. The item
// binds to `shown`, which follows `needed`: an item made for a need that
// came later first stands in its hidden state, so that its entry animation
// plays as it would have; one needed as the loader is made starts shown, as
// it would have had it been made with the window.
//   FirstNeedLoader { id: place; needed: view.sheetShown
//       sourceComponent: Sheet { opacity: place.shown ? 1 : 0; Behavior on opacity { ... } } }
Loader {
    id: place

    property bool needed: false
    property bool shown: false

    active: false

    QtObject {
        id: made
        property bool complete: false
    }

    function make() {
        active = true
        shown = Qt.binding(() => place.needed)
    }
    onNeededChanged: if (made.complete && needed && !active) make()
    Component.onCompleted: {
        made.complete = true
        if (needed) {
            shown = true
            make()
        }
    }
}

import QtQuick

// Makes its item the first time `needed` is true, and keeps it after, so
// that a window's first frame does not make what it does not show. The item
// binds to `shown`, which follows `needed`: an item made for a need that
// came later first stands in its hidden state, so that its entry animation
// plays as it would have; one needed as the loader is made starts shown, as
// it would have had it been made with the window, and is made with it, so
// that the rows and columns around it are laid out with it in place.
//   FirstNeedLoader { id: place; needed: view.sheetShown
//       sourceComponent: Sheet { opacity: place.shown ? 1 : 0; Behavior on opacity { ... } } }
Loader {
    id: place

    property bool needed: false
    property bool shown: needed

    active: made.kept

    QtObject {
        id: made
        property bool complete: false
        // Whether the item is made or being made: as the loader is made,
        // whether it is needed then; after, set once by the first need.
        property bool kept: place.needed
    }

    onNeededChanged: {
        if (!made.complete || made.kept || !needed)
            return
        shown = false
        made.kept = true
        shown = Qt.binding(() => place.needed)
    }
    Component.onCompleted: {
        made.complete = true
        // From here on only a first need makes the item.
        made.kept = made.kept
    }
}

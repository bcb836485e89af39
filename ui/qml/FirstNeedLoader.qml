import QtQuick

// Makes its item the first time `needed` is true, and keeps it after, so
// that a window's first frame does not make what it does not show. The item
// binds to `shown`, which follows `needed`: an item made for a need that
// came later first stands in its hidden state, so that its entry animation
// plays as it would have; one needed as the loader is made starts shown, as
// it would have had it been made with the window, and is made with it, so
// that the rows and columns around it are laid out with it in place.
// A loader that makes nothing is one object, with two bindings.
//   FirstNeedLoader { id: place; needed: view.sheetShown
//       sourceComponent: Sheet { opacity: place.shown ? 1 : 0; Behavior on opacity { ... } } }
Loader {
    id: place

    property bool needed: false
    property bool shown: needed

    // As the loader is made: whether it is needed then. Once it is
    // complete the binding is gone, and only a first need sets it, once.
    active: needed

    onNeededChanged: {
        if (!needed || active)
            return
        shown = false
        active = true
        shown = Qt.binding(() => place.needed)
    }
    // Keeps the item made with the loader when the need goes.
    Component.onCompleted: active = active
}

import QtQuick
import Brenvix

// A first-need loader whose item comes from a file, read only when the item
// is first needed: a type named inside a view, even in a component never
// made, is read and compiled with that view. `values` holds the item's
// properties: given as it is made, and given again each time the binding
// yields new ones. An item needed as the loader is made is made with it, as
// a component's would be.
//   FirstNeedFile { needed: notices.problem.shown; file: Qt.resolvedUrl("ProblemNotice.qml")
//       values: ({ problem: notices.problem, look: notices }) }
FirstNeedLoader {
    id: place

    property url file
    property var values: ({})

    // Before the loader is complete this only names the file and the
    // values, which it makes its item with as it completes; after, it makes
    // the item once (a file that fails to load is not read again).
    function make() {
        if (active && !item && file.toString() !== "" && status !== Loader.Error)
            setSource(file, values)
    }
    onActiveChanged: make()
    onFileChanged: make()
    onValuesChanged: {
        if (!item) {
            make()
            return
        }
        for (const key in values)
            item[key] = values[key]
    }
    Component.onCompleted: make()
}

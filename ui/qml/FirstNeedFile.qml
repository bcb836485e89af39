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

    QtObject {
        id: state
        property bool complete: false
    }

    // Before the loader is complete this only names the file and the
    // values, which it makes its item with as it completes.
    function make() {
        if (active && !item && file.toString() !== "" && (!state.complete || status === Loader.Null))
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
    Component.onCompleted: {
        state.complete = true
        make()
    }
}

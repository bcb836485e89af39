import QtQuick
import Brenvix

// The panel's list: its parts stacked in the order the sections model
// gives, each drawn by the delegate of its kind. Rows come, go and move
// with the model, so the cards keep their state.
Column {
    id: root

    property PanelListSectionsModel sections: null
    property bool glassSea: sections ? sections.glassSea : false
    property bool finalList: false

    spacing: sections ? sections.spacing : 8

    // The scroll view the list lies in, given by the list's host; without
    // one every row of the list is made. With one the card runs make only
    // the rows the scroll view shows: `viewTop` and `viewHeight` are the
    // stretch it shows, in the list's own coordinates.
    property Flickable scroller: null
    readonly property bool windowed: scroller !== null
    readonly property real viewTop: scroller
        ? (scroller.contentY, scroller.contentHeight, scroller.height, root.y, root.mapFromItem(scroller, 0, 0).y) : 0
    readonly property real viewHeight: scroller ? scroller.height : 0

    // Parts shown with the list stand at once; later ones fade in.
    property bool settled: false
    Component.onCompleted: Qt.callLater(() => settled = true)

    Repeater {
        model: root.sections
        delegate: Loader {
            id: part
            width: root.width
            // The kind of part it draws, which names its view, and the kind
            // its item was made for.
            readonly property string kind: model.delegate
            property string placed: ""
            onKindChanged: root.place(part, model)
            // Parts that fade come in with a fade, made for them alone.
            Component.onCompleted: {
                if (root.settled && model.motion !== "none")
                    fadingIn.createObject(part, { target: part }).start()
                root.place(part, model)
            }
        }
    }
    Component {
        id: fadingIn
        PanelAnimation {
            property: "opacity"
            from: 0
            to: 1
            onFinished: destroy()
        }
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

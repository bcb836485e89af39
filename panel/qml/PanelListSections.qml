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
            // The list first: a run's cards are made as its row comes, and
            // take the list's look as they are made.
            onLoaded: {
                item.list = root
                item.row = model
            }
            // Parts that fade come in with a fade.
            opacity: root.settled && model.motion !== "none" ? 0 : 1
            Component.onCompleted: {
                opacity = 1
                root.place(part, model)
            }
            Behavior on opacity { PanelAnimation {} }
        }
    }

    // The parts most lists show come with the list's view; the others from
    // the files the sections name, the first time a list has them.
    readonly property var madeParts: ({
        cards: cards, head: head, shareClear: shareClear, finalNotes: finalNotes
    })
    function place(part, row) {
        if (part.placed === row.delegate)
            return
        part.placed = row.delegate
        if (row.view !== "")
            part.setSource(row.view, { row: row, list: root })
        else
            part.sourceComponent = madeParts[row.delegate]
    }

    Component { id: cards; PanelSectionCards {} }
    // The clear day's "Share" and its menu: save the picture or copy it.
    Component {
        id: shareClear
        Item {
            id: share
            property var row
            property Item list
            implicitHeight: shareButton.implicitHeight + (row ? row.topPadding : 0)
            QuietButton {
                id: shareButton
                objectName: "shareClear"
                y: share.row ? share.row.topPadding : 0
                anchors.horizontalCenter: parent.horizontalCenter
                text: share.row ? share.row.button : ""
                symbol: share.row ? share.row.symbol : ""
                help: share.row ? share.row.help : ""
                onClicked: shareMenu.openUnder(shareButton, PopUpMenus.Left)
            }
            PopUpMenu {
                id: shareMenu
                choices: !share.row ? [] : share.row.menu.map(entry => ({
                    title: entry.title,
                    run: () => root.sections.pressButton(share.row.key, entry.key)
                }))
            }
        }
    }
    Component { id: head; PanelListHead {} }
    Component {
        id: finalNotes
        Item {
            property var row
            property Item list
            implicitHeight: closingNotes.implicitHeight + (row ? row.topPadding : 0)
            FinalListNotes {
                id: closingNotes
                y: parent.row ? parent.row.topPadding : 0
                width: parent.width
                notes: root.sections.finalNotes
            }
        }
    }
}

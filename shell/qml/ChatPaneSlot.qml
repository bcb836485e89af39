import QtQuick
import Brenvix

// Where a place lays the chat pane: the place gives it its size and the pane
// its model gives for the spot (its frame: full or compact, its close and
// that close's help). The pane's close, and Escape where it leaves, run
// `closeAsked`. Without a pane (a gallery picture of the place alone) it
// shows the name of the scope it is about.
Item {
    id: root
    // The chat pane is a glass pane wherever a place lays it.
    Environment.glassSea: true

    // The place's model and the spot of its pane ("sheet", …): the pane is
    // asked of it the first time the slot is on screen, so that a place
    // never opened makes no chat session. A place may give `pane` itself.
    property QtObject place: null
    property string spot
    property bool seen: visible
    onVisibleChanged: if (visible) seen = true
    property ChatPaneModel pane: place && spot !== "" && seen ? place.pane(spot) : null
    property string scopeTitle
    property bool full: true
    property bool closes: false
    property string closeHelp
    signal closeAsked()

    Accessible.role: Accessible.Pane
    Accessible.name: scopeTitle

    // Made while the place is on screen only: a closed corner or sheet
    // holds no pane's items (the pane's draft and thread live in C++).
    Loader {
        active: root.pane !== null && root.visible
        width: root.width
        height: root.full ? root.height : (item ? item.implicitHeight : 0)
        sourceComponent: ChatPane {
            pane: root.pane
            width: root.width
            height: root.full ? root.height : implicitHeight
        }
    }
    Connections {
        target: root.pane
        function onCloseAsked() { root.closeAsked() }
    }

    Text {
        visible: root.pane === null
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        text: root.scopeTitle
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Paper.inkSoft
        font: Theme.glassFont(Theme.Body, Font.Medium, -1, Theme.typeSize)
    }
    IconButton {
        visible: root.pane === null && root.closes
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10
        symbol: "xmark"
        help: root.closeHelp
        onClicked: root.closeAsked()
    }
    Keys.onEscapePressed: if (root.closes) root.closeAsked()
}

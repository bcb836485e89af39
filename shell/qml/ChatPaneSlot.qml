import QtQuick
import Brenvix

// Where a place lays the chat pane: the place gives it its size and the pane
// its model gives for the spot (its frame: full or compact, its close and
// that close's help). The pane's close, and Escape where it leaves, run
// `closeAsked`. Without a pane (a gallery picture of the place alone) it
// shows the name of the scope it is about.
Item {
    id: root

    property ChatPaneModel pane: null
    property string scopeTitle
    property bool full: true
    property bool closes: false
    property string closeHelp
    signal closeAsked()

    Accessible.role: Accessible.Pane
    Accessible.name: scopeTitle

    ChatPane {
        id: chat
        visible: root.pane !== null
        pane: root.pane
        width: root.width
        height: root.full ? root.height : implicitHeight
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
        font: Theme.glassFont(13, Font.Medium, -1, Theme.typeSize)
    }
    IconButton {
        visible: root.pane === null && root.closes
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10
        symbol: "xmark"
        help: root.closeHelp
        glassSea: true
        onClicked: root.closeAsked()
    }
    Keys.onEscapePressed: if (root.closes) root.closeAsked()
}

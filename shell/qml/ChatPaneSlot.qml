import QtQuick
import Brenvix

// Where a place lays the chat pane: the place gives it its size and the
// frame of its table (full or compact, its close and that close's help);
// it stands for the pane and shows the name of the scope it is about.
Item {
    id: root

    property string scopeTitle
    property bool full: true
    property bool closes: false
    property string closeHelp
    signal closeAsked()

    Accessible.role: Accessible.Pane
    Accessible.name: scopeTitle

    Text {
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
        visible: root.closes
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

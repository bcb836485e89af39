import QtQuick
import QtQuick.Controls.Basic
import Brenvix

// A file shared with the person in Drive, as a link at most `room` wide.
Text {
    id: root

    property PersonPageModel page
    property real room
    required property var row
    required property int index

    width: Math.min(implicitWidth, room)
    text: Kit.glyph("doc") + "  " + row.text
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
    color: Paper.sea
    font.pointSize: 13 * Theme.pointScale
    // Read out as the link it is, by the file's name and kind.
    Accessible.role: Accessible.Link
    Accessible.name: row.text
    Accessible.description: row.help
    Accessible.onPressAction: if (root.row.opens) root.page.openFile(root.index)
    MouseArea {
        id: hit
        anchors.fill: parent
        enabled: root.row.opens
        hoverEnabled: root.row.opens
        cursorShape: root.row.opens ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.page.openFile(root.index)
    }
    ToolTip.visible: hit.containsMouse
    ToolTip.text: row.help
    ToolTip.delay: Theme.toolTipDelay
}

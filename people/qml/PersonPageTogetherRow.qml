import QtQuick
import QtQuick.Controls.Basic
import Brenvix

// A stored meeting with the person: the calendar symbol, its title and
// when it was; a click opens that meeting's notes.
Item {
    id: root

    property PersonPageModel page
    required property var row

    implicitHeight: title.implicitHeight + 12

    Accessible.role: Accessible.Button
    Accessible.name: root.row.title
    Accessible.description: root.row.help
    Accessible.onPressAction: root.page.openMeeting(root.row.id)

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: root.page.openMeeting(root.row.id)
    }
    ToolTip.visible: hover.hovered
    ToolTip.text: root.row.help
    ToolTip.delay: Theme.toolTipDelay

    Text {
        width: 18
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: Kit.glyph("calendar")
        textFormat: Text.PlainText
        color: Paper.inkSoft
        font.pointSize: 12 * Theme.pointScale
    }
    Text {
        id: title
        x: 28
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, parent.width - x - when.implicitWidth - 8)
        text: root.row.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Paper.ink
        font.pointSize: 13 * Theme.pointScale
        font.weight: Font.Medium
    }
    Text {
        id: when
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.row.when
        textFormat: Text.PlainText
        color: Paper.inkSoft
        font.pointSize: 12 * Theme.pointScale
    }
}

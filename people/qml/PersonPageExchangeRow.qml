import QtQuick
import QtQuick.Controls.Basic
import Brenvix

// An earlier exchange on a person's page, or (`lately`) an entry of what
// happened lately: its logo or symbol, its line and the words under or
// beside it, and how long ago. An exchange with a conversation opens it.
Item {
    id: root

    property PersonPageModel page
    property real reach
    property bool lately: false
    required property var row

    readonly property bool opens: row.thread !== undefined && row.thread !== ""

    x: -reach
    // An exchange's picture, title and time stand on the title's first
    // baseline, the picture's taken 4 below its centre; an entry of what
    // happened lately keeps its parts at the top.
    readonly property real firstBaseline: Math.max(picture.height / 2 + 4, line.baselineOffset, ago.baselineOffset)
    implicitHeight: root.lately ? texts.implicitHeight + 14
                                : Math.max(picture.y + picture.height, texts.y + texts.implicitHeight, ago.y + ago.height) + 7
    // One element to a screen reader: a button when it opens its
    // conversation, else what it says.
    Accessible.role: opens ? Accessible.Button : Accessible.StaticText
    Accessible.name: row.spoken
    Accessible.description: opens ? row.help : ""
    Accessible.onPressAction: if (root.opens) root.page.openThread(root.row.thread)

    Item {
        id: picture
        x: 12
        y: 7 + (root.lately ? 0 : root.firstBaseline - height / 2 - 4)
        width: 20
        height: 20
        LogoFace {
            visible: root.row.logo !== ""
            asset: root.row.logo
            ink: root.row.logoInk
            size: 20
        }
        Text {
            anchors.centerIn: parent
            visible: root.row.logo === ""
            text: Kit.glyph(root.lately ? root.row.symbol : "arrowshape.turn.up.left")
            textFormat: Text.PlainText
            color: Paper.inkSoft
            font.pointSize: 11 * Theme.pointScale
            font.weight: Font.DemiBold
        }
    }
    Flow {
        id: texts
        x: 42
        y: 7 + (root.lately ? 0 : root.firstBaseline - line.baselineOffset)
        width: parent.width - x - ago.implicitWidth - 20
        spacing: root.lately ? 10 : 1
        flow: root.lately ? Flow.LeftToRight : Flow.TopToBottom
        Text {
            id: line
            width: Math.min(implicitWidth, texts.width)
            text: root.lately ? root.row.headline : root.row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Paper.ink
            font.pointSize: 13.5 * Theme.pointScale
            font.weight: Font.DemiBold
        }
        // Beside the headline an entry's title takes what room is left, cut
        // at the end, so the row stays one line.
        Text {
            readonly property real room: root.lately ? texts.width - line.width - texts.spacing : texts.width
            visible: text !== "" && room > 0
            width: Math.max(0, Math.min(implicitWidth, room))
            text: root.lately ? root.row.title : root.row.snippet
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Paper.inkSoft
            font.pointSize: (root.lately ? 13 : 12.5) * Theme.pointScale
        }
    }
    Text {
        id: ago
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: root.lately ? 9 : 7 + root.firstBaseline - baselineOffset
        text: root.row.ago
        textFormat: Text.PlainText
        color: root.lately ? Paper.inkSoft : Paper.inkFaint
        font.pointSize: 11.5 * Theme.pointScale
        font.weight: Font.DemiBold
    }
    MouseArea {
        id: hit
        anchors.fill: parent
        enabled: root.opens
        hoverEnabled: root.opens
        cursorShape: root.opens ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.page.openThread(root.row.thread)
    }
    ToolTip.visible: opens && hit.containsMouse
    ToolTip.text: opens ? row.help : ""
    ToolTip.delay: Theme.toolTipDelay
}

import QtQuick
import Brenvix

// A meeting's transcript as chat bubbles: the user's turns at the trailing
// edge, the other side's at the leading edge, 4 more where the speaker
// changes. Only the bubbles in view are made. Inside a page's scroll view
// (`scroller`) the list is laid out whole and makes the bubbles that the
// page shows; on its own it scrolls itself. A card of its own look (the
// note-taker's) gives its ink and the bubbles' tints, and a name for the
// words of each bubble.
ListView {
    id: root

    required property TranscriptTurnList turns
    property bool compact: false
    property Flickable scroller: null
    property color ink: Paper.ink
    property color mineTint: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.16)
    property color theirsTint: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.12)
    property string wordsName: ""

    model: turns
    spacing: compact ? 6 : 8
    interactive: scroller === null
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: true

    // Where the page's view begins, from the list's top.
    readonly property real shownTop: {
        if (!scroller)
            return 0;
        // Read so the place is worked out again as the page scrolls or grows.
        const moved = scroller.contentY + scroller.contentHeight + root.y;
        return scroller.contentY - root.mapToItem(scroller.contentItem, 0, moved - moved).y;
    }
    height: scroller ? contentHeight : implicitHeight
    displayMarginBeginning: scroller ? -Math.max(0, Math.min(shownTop, contentHeight)) : 0
    displayMarginEnd: scroller ? -Math.max(0, contentHeight - Math.max(0, shownTop + scroller.height)) : 0

    delegate: Item {
        id: row
        required property bool mine
        required property string text
        required property string spoken
        required property bool gapAbove
        readonly property real room: Math.max(0, width - (root.compact ? 36 : 80))

        width: ListView.view ? ListView.view.width : 0
        height: bubble.height + (gapAbove ? 4 : 0)

        Rectangle {
            id: bubble
            y: row.gapAbove ? 4 : 0
            x: row.mine ? row.width - width : 0
            width: Math.min(row.room, said.implicitWidth + 24)
            height: said.height + (root.compact ? 14 : 16)
            radius: 14
            color: row.mine ? root.mineTint : root.theirsTint
            Accessible.role: Accessible.StaticText
            Accessible.name: row.spoken
            TextEdit {
                id: said
                objectName: root.wordsName
                x: 12
                y: root.compact ? 7 : 8
                width: Math.min(Math.max(0, row.room - 24), implicitWidth)
                text: row.text
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: root.ink
                font: Theme.glassFont(root.compact ? Theme.Body : Theme.Callout, -1, -1, Theme.typeSize)
            }
        }
    }
}

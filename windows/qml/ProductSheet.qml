import QtQuick
import Brenvix

// The frame of a home in use: the header (the title, the plain look's note
// or the one-list look's status, the page's controls at the trailing end)
// over the page's content, which the sheet hands on unchanged.
BesidePage {
    id: root
    property string title
    property string note
    property string statusText
    property bool statusOn: false
    property bool hasStatus: false
    // The page's controls at the trailing end of the header.
    property alias trailing: trailingSlot.data

    // The first text baseline of `item`: its own, else the lowest of its
    // shown children's (a row of buttons tells none of its own).
    function firstBaselineOf(item) {
        if (!item)
            return 0
        if (item.baselineOffset > 0)
            return item.baselineOffset
        let lowest = 0
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.visible)
                lowest = Math.max(lowest, child.y + firstBaselineOf(child))
        }
        return lowest
    }

    header: Item {
        id: headerBox
        width: root.headerWidth
        // The plain look sets its title, note and controls on one first
        // baseline; the one-list look centres them.
        readonly property real trailingBaseline: root.firstBaselineOf(trailingSlot)
        readonly property real plainBaseline: Math.max(plainTitle.baselineOffset, trailingBaseline)
        // The shown look's title block: the plain look's title may wrap.
        height: root.look.oneList ? Math.max(leading.height, trailingSlot.height)
                                  : Math.max(plainBox.y + plainBox.height, trailingSlot.y + trailingSlot.height)

        Row {
            id: leading
            visible: root.look.oneList
            spacing: root.look.headerSpacing
            width: parent.width - trailingSlot.width - root.look.headerMinSpace
            BackToToday {
                look: root.look
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: root.look.statusGap
                width: leading.width - x
                PageTitle {
                    look: root.look
                    width: parent.width
                    text: root.title
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                DoorStatusLine {
                    look: root.look
                    visible: root.hasStatus
                    text: root.statusText
                    on: root.statusOn
                }
            }
        }

        Item {
            id: plainBox
            visible: !root.look.oneList
            y: headerBox.plainBaseline - plainTitle.baselineOffset
            width: parent.width - trailingSlot.width - root.look.headerMinSpace
            height: plainTitle.height
            PageTitle {
                id: plainTitle
                look: root.look
                width: Math.min(implicitWidth, parent.width - (noteText.visible ? noteText.implicitWidth + root.look.headerSpacing : 0))
                text: root.title
                wrapMode: Text.Wrap
            }
            Text {
                id: noteText
                visible: root.note.length > 0
                x: plainTitle.width + root.look.headerSpacing
                // On the title's first baseline.
                y: plainTitle.baselineOffset - baselineOffset
                text: root.note
                textFormat: Text.PlainText
                color: root.look.headerInk
                opacity: root.look.noteOpacity
                font.pointSize: root.look.noteSize * Theme.pointScale
            }
        }

        Item {
            id: trailingSlot
            anchors.right: parent.right
            y: root.look.oneList ? Math.round((headerBox.height - height) / 2)
                                 : headerBox.plainBaseline - headerBox.trailingBaseline
            width: childrenRect.width
            height: childrenRect.height
        }
    }
}

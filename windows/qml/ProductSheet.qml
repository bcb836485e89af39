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

    header: Item {
        width: root.headerWidth
        // The shown look's title block: the plain look's title may wrap.
        height: Math.max(root.look.oneList ? leading.height : plainBox.height, trailingSlot.height)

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
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
    }
}

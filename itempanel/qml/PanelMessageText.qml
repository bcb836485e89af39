import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The message behind an item in the item panel, on a message card: the lead
// (the children given), a line with the subject and the time, the message
// folded to a few lines, and the link that unfolds it to the message as it
// came. PanelMessageFold fills the text's document (plain text, or our own
// escaped inline Markdown) and says how tall the folded text is; the text
// can be selected, and only web and mail links in it can be clicked.
//   PanelMessageText { width: 420; whole: ...; cleaned: ...; hasCleaned: true
//                      more: ...; foldLines: 4; Text { ... } }
Item {
    id: root

    property alias whole: fold.whole
    property alias cleaned: fold.cleaned
    property alias hasCleaned: fold.hasCleaned
    property alias markdown: fold.markdown
    property alias subject: fold.subject
    property alias time: fold.time
    property alias more: fold.more
    property alias foldLines: fold.foldLines
    property alias expanded: fold.expanded
    default property alias lead: leadBox.data

    implicitWidth: 420
    implicitHeight: column.height + 2 * fold.padding

    PanelMessageFold {
        id: fold
        font: body.font
        textWidth: body.width
        linkColor: Paper.sea
        document: body.textDocument
    }

    MessageCard {
        width: root.width
        height: root.height

        Column {
            id: column
            x: fold.padding
            y: fold.padding
            width: root.width - 2 * fold.padding
            spacing: fold.spacing

            Item {
                id: leadBox
                width: parent.width
                height: childrenRect.height
                visible: visibleChildren.length > 0
            }

            Item {
                id: header
                visible: fold.hasHeader
                width: parent.width
                height: Math.max(subjectText.height, timeText.height)

                Text {
                    id: subjectText
                    width: Math.min(implicitWidth, header.width - (timeText.text !== ""
                                                                   ? timeText.width + fold.headerSpacing : 0))
                    text: fold.subject
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    color: Theme.inkSecondary
                    font.pointSize: Theme.textSize(fold.headerType, Theme.typeSize) * Theme.pointScale

                    HoverHandler { id: subjectHover }
                    C.ToolTip.visible: subjectHover.hovered && fold.subject !== ""
                    C.ToolTip.text: fold.subject
                    C.ToolTip.delay: Theme.toolTipDelay
                }
                Text {
                    id: timeText
                    anchors.right: parent.right
                    anchors.baseline: subjectText.baseline
                    text: fold.time
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: subjectText.font.pointSize
                }
            }

            TextEdit {
                id: body

                property bool moves: false

                width: parent.width
                height: fold.expanded ? contentHeight : fold.shownHeight
                clip: true
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                color: Paper.ink
                font.pointSize: Theme.textSize(fold.textType, Theme.typeSize) * Theme.pointScale
                onLinkActivated: link => fold.openLink(link)

                C.ToolTip.visible: hoveredLink !== ""
                C.ToolTip.text: fold.linkHelp(hoveredLink)
                C.ToolTip.delay: Theme.toolTipDelay

                HoverHandler {
                    cursorShape: body.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
                }
                Behavior on height {
                    enabled: body.moves
                    NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                }
            }

            LinkButton {
                visible: fold.canUnfold
                text: fold.toggleTitle
                help: fold.toggleHelp
                titleSize: Theme.textSize(fold.linkType, Theme.typeSize)
                onClicked: {
                    body.moves = true
                    fold.toggle()
                }
            }
        }
    }
}

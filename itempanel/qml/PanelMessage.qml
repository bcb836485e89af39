import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The item panel's message under the title, as the view chooses: a coding
// agent's card (its task, its words, the detail of what it asks, what it
// did), the message folded on its card (PanelMessageText), or the gist on a
// card. The message and the gist carry the pull-request line first. Words from
// outside are plain text here; only the message's own Markdown is styled,
// by PanelMessageText.
//   PanelMessage { width: 600; view: panel.message }
Item {
    id: root

    required property PanelMessageView view

    implicitWidth: 480
    implicitHeight: loader.item ? loader.item.implicitHeight : 0
    visible: view.form !== ""

    component PullRequestLine: Row {
        visible: root.view.pullRequest !== ""
        spacing: 4
        readonly property color ink: root.view.pullRequestFailed ? Paper.coral : Theme.inkSecondary
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Kit.glyph(root.view.pullRequestSymbol)
            textFormat: Text.PlainText
            color: parent.ink
            font.pointSize: Theme.textSize(root.view.smallType, Theme.typeSize) * Theme.pointScale
            Accessible.ignored: true
        }
        Text {
            id: pullText
            anchors.verticalCenter: parent.verticalCenter
            text: root.view.pullRequest
            textFormat: Text.PlainText
            color: parent.ink
            font.pointSize: Theme.textSize(root.view.smallType, Theme.typeSize) * Theme.pointScale
            font.weight: Font.Medium
            HoverHandler { id: pullHover }
            C.ToolTip.visible: pullHover.hovered
            C.ToolTip.text: root.view.pullRequestHelp
            C.ToolTip.delay: Theme.toolTipDelay
        }
    }

    // A selectable plain text with the message's line spacing.
    component CardText: TextEdit {
        id: cardText
        property string words
        property bool markdown: false
        height: contentHeight
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        color: Paper.ink
        font.pointSize: Theme.textSize(root.view.textType, Theme.typeSize) * Theme.pointScale
        PanelMessageFold {
            whole: cardText.words
            markdown: cardText.markdown
            expanded: true
            lineSpacing: root.view.lineSpacing
            font: cardText.font
            textWidth: cardText.width
            document: cardText.textDocument
        }
    }

    // A card of the message's surface, the full width, padded.
    component Card: MessageCard {
        id: card
        default property alias rows: rows.data
        width: root.width
        height: rows.implicitHeight + 2 * root.view.padding
        implicitHeight: height
        Column {
            id: rows
            x: root.view.padding
            y: root.view.padding
            width: card.width - 2 * root.view.padding
            spacing: root.view.spacing
        }
    }

    Loader {
        id: loader
        width: root.width
        sourceComponent: root.view.form === "agent" ? agentCard
                       : root.view.form === "text" ? messageText
                       : root.view.form === "gist" ? gistCard : null
    }

    Component {
        id: agentCard
        Card {
            Row {
                visible: root.view.task !== ""
                width: parent.width
                spacing: 4
                Text {
                    text: Kit.glyph(root.view.taskSymbol)
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: Theme.textSize(root.view.smallType, Theme.typeSize) * Theme.pointScale
                    Accessible.ignored: true
                }
                Text {
                    width: parent.width - x
                    text: root.view.task
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: root.view.taskLines
                    elide: Text.ElideRight
                    color: Theme.inkSecondary
                    font.pointSize: Theme.textSize(root.view.smallType, Theme.typeSize) * Theme.pointScale
                }
            }
            CardText {
                visible: root.view.agentText !== ""
                width: parent.width
                words: root.view.agentText
                markdown: root.view.agentMarkdown
            }
            Rectangle {
                visible: root.view.detail !== ""
                width: parent.width
                height: detailText.implicitHeight + 2 * root.view.detailPadding
                radius: root.view.detailRadius
                color: Paper.inkWash
                TextEdit {
                    id: detailText
                    x: root.view.detailPadding
                    y: root.view.detailPadding
                    width: parent.width - 2 * root.view.detailPadding
                    text: root.view.detail
                    readOnly: true
                    selectByMouse: true
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    color: Paper.inkSoft
                    font.family: "monospace"
                    font.pointSize: Theme.textSize(root.view.smallType, Theme.typeSize) * Theme.pointScale
                }
            }
            AgentWorkLine {
                width: parent.width
                line: root.view.workLine
            }
        }
    }

    Component {
        id: messageText
        PanelMessageText {
            width: root.width
            whole: root.view.whole
            cleaned: root.view.cleaned
            hasCleaned: root.view.hasCleaned
            markdown: root.view.markdown
            subject: root.view.subject
            time: root.view.time
            more: root.view.more
            foldLines: root.view.foldLines
            PullRequestLine {}
        }
    }

    Component {
        id: gistCard
        Card {
            PullRequestLine {}
            CardText {
                width: parent.width
                words: root.view.gist
            }
        }
    }
}

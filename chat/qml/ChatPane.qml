import QtQuick
import QtQuick.Controls as C
import Brenvix

// The chat of one scope, as its ChatPaneModel says: the header (full only),
// the transcript or the empty state with suggested questions, the agent line
// or the agreement card, the session's notice and the question box.
//   ChatPane { pane: <the place's ChatPaneModel>; width: …; height: … }
// Full fills the height it is given; compact is as tall as it needs, its
// transcript at most the pane's compactHeight.
Item {
    id: root

    property ChatPaneModel pane
    readonly property bool full: pane !== null && pane.full
    readonly property int side: full ? ChatLook.fullSide : ChatLook.compactSide

    visible: pane !== null && pane.shown
    implicitWidth: 360
    implicitHeight: column.height
    Accessible.role: Accessible.Grouping
    Accessible.name: pane ? pane.accessibleName : ""

    Component.onCompleted: if (pane) pane.setOnScreen(true)
    Component.onDestruction: if (pane) pane.setOnScreen(false)

    Connections {
        target: root.pane
        function onFollowNewest() {
            if (root.pane.pinned)
                Qt.callLater(transcript.positionViewAtEnd);
        }
        function onPinnedChanged() {
            if (root.pane.pinned)
                Qt.callLater(transcript.positionViewAtEnd);
        }
        function onAnswerEnded() {
            const window = root.Window.window;
            const focused = window ? window.activeFocusItem : null;
            const elsewhere = focused !== null && window !== null && focused !== window.contentItem;
            if (root.pane.takeFocusBack(elsewhere))
                composer.focusField();
        }
    }

    // Full: the transcript (or the empty state) takes the height the other
    // parts leave.
    readonly property real fixedHeight: header.height + rule.height + consent.shownHeight + agentLine.shownHeight
                                        + notice.shownHeight + composerBox.height
    readonly property real bodyHeight: full ? Math.max(0, height - fixedHeight)
                                            : (pane && pane.hasMessages ? transcriptFrame.height : empty.height)

    Column {
        id: column
        width: root.width
        spacing: 0

        // The header.
        Item {
            id: header
            visible: root.full
            width: parent.width
            height: visible ? Math.max(titles.implicitHeight, headerButtons.implicitHeight) + 2 * ChatLook.headerVertical : 0
            Column {
                id: titles
                x: ChatLook.headerLeading
                anchors.verticalCenter: parent.verticalCenter
                width: headerButtons.x - x - 6
                spacing: 1
                Text {
                    width: parent.width
                    text: root.pane ? root.pane.headerTitle : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Paper.ink
                    font.pointSize: Theme.textSize(ChatLook.titleType, Theme.typeSize) * Theme.pointScale
                    font.weight: Font.DemiBold
                    HoverHandler { id: titleHover }
                    KitToolTip {
                        text: root.pane ? root.pane.headerTitleHelp : ""
                        shown: titleHover.hovered
                    }
                }
                Text {
                    width: parent.width
                    text: root.pane ? root.pane.headerSubtitle : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Paper.inkSoft
                    font.pointSize: Theme.textSize(ChatLook.smallType, Theme.typeSize) * Theme.pointScale
                }
            }
            Row {
                id: headerButtons
                anchors.right: parent.right
                anchors.rightMargin: ChatLook.headerTrailing
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                ChatAgentPicker {
                    anchors.verticalCenter: parent.verticalCenter
                    pane: root.pane
                }
                QuietButton {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.pane !== null && root.pane.hasMessages
                    text: root.pane ? root.pane.newChatTitle : ""
                    help: root.pane ? root.pane.newChatHelp : ""
                    tint: Paper.sea
                    onClicked: root.pane.startNew()
                }
                IconButton {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.pane !== null && root.pane.closeShown
                    symbol: "xmark"
                    help: root.pane ? root.pane.closeHelp : ""
                    onClicked: root.pane.closePane()
                }
            }
        }
        Rectangle {
            id: rule
            visible: root.full
            width: parent.width
            height: visible ? 1 : 0
            color: Paper.rule
        }

        // The empty state.
        Item {
            id: empty
            visible: root.pane !== null && !root.pane.hasMessages
            clip: root.full
            width: parent.width
            height: !visible ? 0 : root.full ? root.bodyHeight : emptyColumn.implicitHeight
            Column {
                id: emptyColumn
                x: root.full ? ChatLook.emptyPadding : 0
                y: root.full ? ChatLook.emptyPadding : 0
                width: parent.width - 2 * x
                spacing: 10
                Text {
                    width: parent.width
                    text: root.pane ? root.pane.intro : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Paper.inkSoft
                    font.pointSize: Theme.textSize(ChatLook.bodyType, Theme.typeSize) * Theme.pointScale
                }
                Flow {
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: root.pane ? root.pane.suggestions : []
                        delegate: SuggestionChip {
                            required property string modelData
                            required property int index
                            text: modelData
                            help: root.pane.suggestionHelp
                            onClicked: root.pane.chooseSuggestion(index)
                        }
                    }
                }
            }
        }

        // The transcript, with its scroll bar, fading at an edge while more
        // lies beyond it.
        ScrollEdgeFades {
            id: transcriptFrame
            visible: root.pane !== null && root.pane.hasMessages
            width: parent.width
            height: !visible ? 0 : root.full ? root.bodyHeight
                  : Math.min(Math.max(transcript.contentHeight + transcript.topMargin + transcript.bottomMargin,
                                      ChatLook.compactLeast),
                             root.pane ? root.pane.compactHeight : 0)
            flickable: transcript
            ListView {
                id: transcript
                anchors.fill: parent
                clip: true
                // A drag of the bar is the user's scroll too: where it is let
                // go decides whether the transcript follows the newest text.
                C.ScrollBar.vertical: C.ScrollBar {
                    policy: C.ScrollBar.AsNeeded
                    onPressedChanged: if (!pressed) transcript.cameToRest()
                }
                function cameToRest() {
                    root.pane.scrolled(contentY - originY + topMargin, height, contentHeight + topMargin + bottomMargin);
                }
                spacing: ChatLook.rowSpacing
                topMargin: root.full ? ChatLook.transcriptVertical : ChatLook.compactTranscriptVertical
                bottomMargin: topMargin
                boundsBehavior: contentHeight + topMargin + bottomMargin > height ? Flickable.DragAndOvershootBounds
                                                                                  : Flickable.StopAtBounds
                model: root.pane ? root.pane.transcript : null
                onMovementEnded: cameToRest()
                delegate: Item {
                    id: message
                    required property bool mine
                    required property string text
                    required property var answer
                    required property bool dots
                    required property string waiting
                    required property var chips
                    required property bool errorShown
                    required property string errorSymbol
                    required property bool errorSoft
                    required property string errorSentence
                    required property string errorButton
                    required property string errorHelp
                    required property int errorAction
                    x: root.full ? ChatLook.transcriptSide : ChatLook.compactSide
                    width: transcript.width - 2 * x
                    height: mine ? question.height : reply.implicitHeight
                    ChatUserMessage {
                        id: question
                        visible: message.mine
                        width: parent.width
                        // An answer's row leaves its raw text alone: laid out
                        // here unseen it would cost each streamed piece a new
                        // layout of the whole answer.
                        text: message.mine ? message.text : ""
                        spokenPrefix: root.pane ? root.pane.userSpokenPrefix : ""
                    }
                    ChatAnswer {
                        id: reply
                        visible: !message.mine
                        width: parent.width
                        pane: root.pane
                        answer: message.answer
                        dots: message.dots
                        waiting: message.waiting
                        chips: message.chips
                        errorShown: message.errorShown
                        errorSymbol: message.errorSymbol
                        errorSoft: message.errorSoft
                        errorSentence: message.errorSentence
                        errorButton: message.errorButton
                        errorHelp: message.errorHelp
                        errorAction: message.errorAction
                    }
                }
            }
        }

        // The agreement card or the agent line.
        Item {
            id: consent
            readonly property real shownHeight: visible ? height : 0
            visible: root.pane !== null && root.pane.consentShown
            width: parent.width
            height: visible ? card.implicitHeight + 12 : 0
            SnapshotConsent {
                id: card
                x: root.side
                y: 6
                width: parent.width - 2 * root.side
                pane: root.pane
            }
        }
        Item {
            id: agentLine
            readonly property real shownHeight: visible ? height : 0
            visible: lineText.text !== ""
            width: parent.width
            height: visible ? lineText.implicitHeight + 6 : 0
            Text {
                id: lineText
                x: root.side
                y: 6
                width: parent.width - 2 * root.side
                text: root.pane ? root.pane.agentLine : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Paper.inkSoft
                font.pointSize: Theme.textSize(ChatLook.smallType, Theme.typeSize) * Theme.pointScale
            }
        }
        // The session's notice.
        Item {
            id: notice
            readonly property real shownHeight: visible ? height : 0
            visible: noticeText.text !== ""
            width: parent.width
            height: visible ? noticeText.implicitHeight + 6 : 0
            Text {
                id: noticeText
                x: root.side
                y: 6
                width: parent.width - 2 * root.side
                text: root.pane ? root.pane.notice : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Paper.inkSoft
                font.pointSize: Theme.textSize(ChatLook.smallType, Theme.typeSize) * Theme.pointScale
            }
        }
        Item {
            id: composerBox
            width: parent.width
            height: composer.height + (root.full ? 2 * ChatLook.boxPadding : ChatLook.compactBoxTop)
            ChatComposer {
                id: composer
                x: root.full ? ChatLook.boxPadding : 0
                y: root.full ? ChatLook.boxPadding : ChatLook.compactBoxTop
                width: parent.width - 2 * x
                height: implicitHeight
                pane: root.pane
            }
        }
    }
}

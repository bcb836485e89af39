import QtQuick
import Brenvix

// The new look's draft: the user's own outgoing message in a filled bubble
// at the right (its small bottom-right corner marks it as outgoing), with
// the signature that sending adds, and under it where a reply would go and
// the reply-all choice. A click on the bubble opens the editor; while the AI
// rewrites the draft the bubble dims under the "Rewriting…" pill.
Item {
    id: root

    required property CardDraftView draft
    readonly property var look: draft.look
    // The column's width beside its leading padding.
    readonly property real room: width - look.areaLead

    implicitHeight: column.implicitHeight

    Column {
        id: column
        x: root.look.areaLead
        width: root.room
        spacing: root.look.areaSpacing

        Item {
            id: bubble
            readonly property real textRoom: root.room - 2 * root.look.bubblePadX
            width: Math.min(root.room, bubbleColumn.implicitWidth + 2 * root.look.bubblePadX)
            height: bubbleColumn.implicitHeight + 2 * root.look.bubblePadY
            x: root.room - width
            Accessible.role: Accessible.Button
            Accessible.name: root.draft.text
            Accessible.description: root.draft.clickHelp
            Accessible.onPressAction: root.draft.startEditing()

            Item {
                anchors.fill: parent
                opacity: root.draft.opacity
                Behavior on opacity {
                    NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                }
                CardSurface {
                    anchors.fill: parent
                    fill: Paper.sea
                    radii: [root.look.bubbleRadius, root.look.bubbleRadius, root.look.bubbleTailRadius,
                            root.look.bubbleRadius]
                }
                Column {
                    id: bubbleColumn
                    x: root.look.bubblePadX
                    y: root.look.bubblePadY
                    spacing: root.look.boxSpacing
                    Text {
                        width: Math.min(implicitWidth, bubble.textRoom)
                        text: root.draft.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        lineHeightMode: Text.FixedHeight
                        lineHeight: fontInfo.pixelSize * 1.2 + root.look.lineGap
                        color: Theme.cardSurface
                        font.pointSize: root.look.bodySize * Theme.pointScale
                    }
                    Text {
                        id: signatureText
                        visible: root.draft.signature !== ""
                        width: Math.min(implicitWidth, bubble.textRoom)
                        text: root.draft.signature
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        opacity: root.look.signatureOpacity
                        color: Theme.cardSurface
                        font.pointSize: Theme.captionSize * Theme.pointScale
                        HoverHandler { id: signatureHover }
                        PlainToolTip {
                            visible: signatureHover.hovered
                            text: root.draft.signatureHelp
                        }
                    }
                }
            }
            HoverHandler {
                id: bubbleHover
                cursorShape: root.draft.editable ? Qt.IBeamCursor : Qt.ArrowCursor
            }
            TapHandler {
                onTapped: root.draft.startEditing()
            }
            PlainToolTip {
                visible: bubbleHover.hovered && !signatureHover.hovered && root.draft.clickHelp !== ""
                text: root.draft.clickHelp
            }
            LoopCardDraftRewriting {
                anchors.centerIn: parent
                draft: root.draft
            }
        }

        Text {
            id: targetLine
            visible: root.draft.replyTarget !== ""
            width: root.room
            text: root.draft.replyTarget
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            wrapMode: root.draft.replyTargetWraps ? Text.Wrap : Text.NoWrap
            elide: root.draft.replyTargetWraps ? Text.ElideNone : Text.ElideMiddle
            maximumLineCount: root.draft.replyTargetWraps ? 1000 : 1
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
            // Who the reply goes to comes in anew with the press motion, as
            // the reply-all switch's words beside it do; the first words
            // show at once.
            property string lastText
            onTextChanged: {
                if (lastText !== "" && visible)
                    targetWords.restart()
                lastText = text
            }
            NumberAnimation {
                id: targetWords
                target: targetLine
                property: "opacity"
                from: 0
                to: 1
                duration: Theme.pressDuration
                easing.type: Theme.pressEasing
            }
            HoverHandler { id: targetHover }
            PlainToolTip {
                visible: targetHover.hovered && root.draft.replyTargetHelp !== ""
                text: root.draft.replyTargetHelp
            }
        }
        Item {
            visible: targetLine.visible && replyAll.visible
            width: root.room
            height: replyAll.implicitHeight
            ReplyAllSwitch {
                id: replyAll
                anchors.right: parent.right
                choices: root.draft.replyAll
            }
        }
    }
}

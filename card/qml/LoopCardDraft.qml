import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// One draft slot of a card's detail content: the title over the draft on the
// classic item page, a coding agent's draft, the recipients while the user
// edits, or the draft slot itself (the editor, the "Writing a draft…" pill,
// the draft as it will go out with its rewrite options, or a note on where a
// reply would go). What the editor holds is the card's, not this view's: it
// outlives the row.
Item {
    id: root

    required property LoopCardView card
    // The slot: {kind, text, label, lines}.
    required property var entry
    readonly property CardDraftView draft: card.draft
    readonly property var look: draft.look

    // The "Writing a draft…" pill comes and goes with a fade: it fades in
    // where the slot shows it, and out over the draft that takes its place.
    readonly property bool writingNow: root.entry.kind === "draft" && root.entry.label === "writing"

    implicitHeight: shown.item ? shown.item.implicitHeight : pill.item ? pill.item.implicitHeight : 0

    Loader {
        id: shown
        width: root.width
        sourceComponent: root.entry.kind === "sectionLabel" ? sectionTitle
                       : root.entry.kind === "agentDraft" ? agentDraft
                       : root.entry.kind === "editingRecipients" ? recipients
                       : root.entry.label === "editor" ? editor
                       : root.entry.label === "writing" ? null
                       : root.entry.label === "display" ? display
                       : note
    }
    Loader {
        id: pill
        width: root.width
        active: root.writingNow || opacity > 0
        visible: active
        // From nothing as the slot comes, so that it fades in then too.
        opacity: 0
        Component.onCompleted: opacity = Qt.binding(() => root.writingNow ? 1 : 0)
        Behavior on opacity {
            NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        }
        sourceComponent: writing
    }

    Component {
        id: sectionTitle
        Item {
            implicitHeight: label.implicitHeight + root.look.sectionTop
            SectionLabel {
                id: label
                y: root.look.sectionTop
                width: parent.width
                title: root.entry.text
            }
        }
    }

    Component {
        id: agentDraft
        LoopCardAgentDraftMessage {
            card: root.card
        }
    }

    Component {
        id: recipients
        ReplyRecipients {
            recipients: root.draft.recipients
        }
    }

    Component {
        id: editor
        Rectangle {
            implicitHeight: Math.max(root.draft.editorMinHeight, field.implicitHeight + 2 * root.look.editorPad)
            radius: root.look.boxRadius
            color: Theme.hoverWash
            border.width: 1
            border.color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.look.editorBorderOpacity)
            C.TextArea {
                id: field
                objectName: "draftEditor"
                anchors.fill: parent
                anchors.margins: root.look.editorPad
                text: root.card.editText
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                color: Theme.primary
                font.family: "serif"
                font.pointSize: root.look.bodySize * Theme.pointScale
                background: null
                Accessible.name: root.draft.editorName
                onTextChanged: root.card.editText = text
                Component.onCompleted: forceActiveFocus()
            }
        }
    }

    Component {
        id: writing
        Rectangle {
            implicitHeight: Math.max(root.look.pillMinHeight, pill.implicitHeight) + 2 * root.look.boxPadY
            radius: root.look.boxRadius
            color: Theme.hoverWash
            ThinkingPill {
                id: pill
                anchors.centerIn: parent
                text: root.draft.writingLabel
            }
        }
    }

    Component {
        id: display
        Column {
            spacing: root.look.optionSpacing
            Loader {
                width: parent.width
                sourceComponent: root.draft.newLook ? bubble : classicBox
            }
            Row {
                visible: root.draft.showsOptions
                spacing: root.look.optionSpacing
                opacity: root.draft.opacity
                Behavior on opacity {
                    NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                }
                Repeater {
                    model: root.draft.options
                    LoopCardDraftOption {
                        required property var modelData
                        anchors.verticalCenter: parent.verticalCenter
                        look: root.look
                        text: modelData.title
                        help: modelData.help
                        enabled: !root.draft.rewriting
                        onClicked: root.draft.pressOption(modelData.title)
                    }
                }
            }
        }
    }

    Component {
        id: bubble
        LoopCardDraftBubble {
            draft: root.draft
        }
    }

    Component {
        id: classicBox
        Item {
            implicitHeight: box.height
            Rectangle {
                id: box
                width: parent.width
                height: boxColumn.implicitHeight + 2 * root.look.boxPadY
                radius: root.look.boxRadius
                color: Theme.hoverWash
                opacity: root.draft.opacity
                Behavior on opacity {
                    NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                }
                Accessible.role: Accessible.Button
                Accessible.name: root.draft.text
                Accessible.description: root.draft.clickHelp
                Accessible.onPressAction: root.draft.startEditing()
                Column {
                    id: boxColumn
                    x: root.look.boxPadX
                    y: root.look.boxPadY
                    width: parent.width - 2 * root.look.boxPadX
                    spacing: root.look.boxSpacing
                    Text {
                        width: parent.width
                        text: root.draft.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        lineHeightMode: Text.FixedHeight
                        lineHeight: fontInfo.pixelSize * 1.2 + root.look.lineGap
                        color: Theme.primary
                        font.family: "serif"
                        font.pointSize: root.look.bodySize * Theme.pointScale
                    }
                    Text {
                        visible: root.draft.signature !== ""
                        width: parent.width
                        text: root.draft.signature
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.inkSecondary
                        font.pointSize: Theme.captionSize * Theme.pointScale
                        HoverHandler { id: signatureHover }
                        PlainToolTip {
                            visible: signatureHover.hovered
                            text: root.draft.signatureHelp
                        }
                    }
                }
                HoverHandler {
                    id: boxHover
                    cursorShape: root.draft.editable ? Qt.IBeamCursor : Qt.ArrowCursor
                }
                TapHandler {
                    onTapped: root.draft.startEditing()
                }
                PlainToolTip {
                    visible: boxHover.hovered && !signatureHover.hovered && root.draft.clickHelp !== ""
                    text: root.draft.clickHelp
                }
            }
            LoopCardDraftRewriting {
                anchors.centerIn: box
                draft: root.draft
            }
        }
    }

    Component {
        id: note
        Text {
            text: root.entry.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            wrapMode: root.entry.lines === 1 ? Text.NoWrap : Text.Wrap
            elide: root.entry.lines === 1 ? Text.ElideMiddle : Text.ElideNone
            maximumLineCount: root.entry.lines === 1 ? 1 : 1000
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A message a coding agent wrote for the user to send, as the recipient will
// get it: on a promise who wrote it, where it goes, the warnings, the
// subject, then the message in the card's box (the classic look) or in a
// bubble at the trailing edge (the new look), with the signature sending
// adds; or, while the card is edited, the editor of the card's own edit
// text. A click on an open card's message starts editing.
Column {
    id: root

    required property LoopCardView card
    readonly property var look: agentDraft.look

    spacing: look.spacing

    AgentDraftCardView {
        id: agentDraft
        card: root.card
    }

    // Inline components see none of the file's ids: they are handed the
    // draft object and its look.
    component Caption: Row {
        id: caption
        property var look: ({})
        property string symbol
        property string text
        property color ink: Theme.inkSecondary
        visible: text !== ""
        width: parent ? parent.width : 0
        spacing: caption.look.labelGap
        Text {
            id: glyph
            visible: caption.symbol !== ""
            text: Kit.glyph(caption.symbol)
            textFormat: Text.PlainText
            color: caption.ink
            font.pointSize: caption.look.captionSize * Theme.pointScale
            Accessible.ignored: true
        }
        Text {
            width: caption.width - (glyph.visible ? glyph.width + caption.spacing : 0)
            text: caption.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: caption.ink
            font.pointSize: caption.look.captionSize * Theme.pointScale
        }
    }

    Caption {
        look: root.look
        symbol: agentDraft.authorSymbol
        text: agentDraft.authorLine
    }
    Caption {
        look: root.look
        text: agentDraft.senderLine
    }
    Caption {
        look: root.look
        symbol: agentDraft.warningSymbol
        text: agentDraft.newAddressWarning
        ink: Paper.coral
    }
    Caption {
        look: root.look
        symbol: agentDraft.warningSymbol
        text: agentDraft.channelWarning
        ink: Paper.coral
    }
    Text {
        visible: agentDraft.subject !== ""
        width: root.width
        text: agentDraft.subject
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.primary
        font.pointSize: root.look.subjectSize * Theme.pointScale
        font.weight: Font.DemiBold
    }
    Loader {
        width: root.width
        sourceComponent: agentDraft.editing ? editor : agentDraft.newLook ? bubble : box
    }

    Component {
        id: editor
        Rectangle {
            implicitHeight: Math.max(agentDraft.editorMinHeight, field.implicitHeight + 2 * root.look.editorPad)
            radius: root.look.boxRadius
            color: Theme.hoverWash
            border.width: 1
            border.color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.look.editorBorderOpacity)
            C.TextArea {
                id: field
                objectName: "agentDraftEditor"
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
                Accessible.name: agentDraft.editorName
                onTextChanged: root.card.editText = text
                Component.onCompleted: forceActiveFocus()
            }
        }
    }

    // The message and the signature line, in the look's ink.
    component Block: Column {
        id: block
        required property AgentDraftCardView view
        required property var look
        property bool bubbled: false
        property real room: 0
        spacing: block.look.blockSpacing
        Text {
            width: block.bubbled ? Math.min(implicitWidth, block.room) : block.room
            text: block.view.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: fontInfo.pixelSize * 1.2 + block.look.lineGap
            color: block.bubbled ? Theme.cardSurface : Theme.primary
            font.family: block.bubbled ? Qt.application.font.family : "serif"
            font.pointSize: block.look.bodySize * Theme.pointScale
        }
        Text {
            visible: block.view.signature !== ""
            width: block.bubbled ? Math.min(implicitWidth, block.room) : block.room
            text: block.view.signature
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            opacity: block.bubbled ? block.look.signatureOpacity : 1
            color: block.bubbled ? Theme.cardSurface : Theme.inkSecondary
            font.pointSize: block.look.captionSize * Theme.pointScale
            HoverHandler { id: signatureHover }
            PlainToolTip {
                visible: signatureHover.hovered
                text: block.view.signatureHelp
            }
        }
    }

    // What a click on the message does, and its pointer and help.
    component ClickToEdit: Item {
        id: click
        required property AgentDraftCardView view
        anchors.fill: parent
        Accessible.role: Accessible.Button
        Accessible.name: click.view.text
        Accessible.description: click.view.clickHelp
        Accessible.onPressAction: click.view.startEditing()
        HoverHandler {
            id: hover
            cursorShape: click.view.editable ? Qt.IBeamCursor : Qt.ArrowCursor
        }
        TapHandler {
            onTapped: click.view.startEditing()
        }
        PlainToolTip {
            visible: hover.hovered && click.view.clickHelp !== ""
            text: click.view.clickHelp
        }
    }

    Component {
        id: box
        Rectangle {
            implicitHeight: boxBlock.implicitHeight + 2 * root.look.boxPadY
            radius: root.look.boxRadius
            color: Theme.hoverWash
            ClickToEdit { view: agentDraft }
            Block {
                id: boxBlock
                view: agentDraft
                look: root.look
                x: root.look.boxPadX
                y: root.look.boxPadY
                room: parent.width - 2 * root.look.boxPadX
            }
        }
    }

    Component {
        id: bubble
        Item {
            readonly property real room: width - root.look.bubbleLead
            implicitHeight: bubbleBlock.implicitHeight + 2 * root.look.bubblePadY
            Item {
                width: Math.min(parent.room, bubbleBlock.implicitWidth + 2 * root.look.bubblePadX)
                height: parent.height
                x: parent.width - width
                CardSurface {
                    anchors.fill: parent
                    fill: Paper.sea
                    radii: [root.look.bubbleRadius, root.look.bubbleRadius, root.look.bubbleTailRadius,
                            root.look.bubbleRadius]
                }
                ClickToEdit { view: agentDraft }
                Block {
                    id: bubbleBlock
                    view: agentDraft
                    look: root.look
                    bubbled: true
                    x: root.look.bubblePadX
                    y: root.look.bubblePadY
                    room: parent.parent.room - 2 * root.look.bubblePadX
                }
            }
        }
    }
}

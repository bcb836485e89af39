import QtQuick
import Brenvix

// The header block of the compact item card (windows/SimpleHeader.h): the
// avatar beside the name line, the agent's task, the message with its
// questions marked, what an agent asks to do, and the line of what it did.
Row {
    id: root
    required property SimpleItemCardModel card
    readonly property var layout: card.layout
    spacing: layout.headerSpacing

    Avatar {
        id: avatar
        size: root.layout.avatarSize
        name: root.card.avatarName
        symbol: root.card.avatarSymbol
        photo: root.card.avatarPhoto
    }

    Column {
        width: root.width - avatar.width - root.spacing
        spacing: root.layout.textColumnSpacing

        Row {
            width: parent.width
            Text {
                id: nameText
                objectName: "nameLine"
                width: Math.min(implicitWidth, parent.width)
                text: root.card.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.primary
                font.pointSize: root.layout.bodySize * Theme.pointScale
                font.weight: Font.Medium
            }
            Text {
                width: Math.max(0, parent.width - nameText.width)
                visible: root.card.place !== ""
                text: root.card.place
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.inkSecondary
                font.pointSize: root.layout.bodySize * Theme.pointScale
            }
        }
        Text {
            width: parent.width
            visible: root.card.task !== ""
            text: root.card.task
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: root.layout.taskLines
            elide: Text.ElideRight
            color: Theme.inkSecondary
            font.pointSize: root.layout.bodySize * Theme.pointScale
        }
        // The message, its question sentences washed in the sea colour and
        // drawn in the primary ink; it can be selected and copied.
        Item {
            width: parent.width
            height: Math.min(message.implicitHeight, message.lineHeight * root.layout.messageLines)
            visible: root.card.hasMessage
            clip: true
            readonly property alias message: message
            LookMarked {
                objectName: "messageMarks"
                width: parent.width
                height: message.contentHeight
                Accessible.ignored: true
                text: root.card.message
                spans: root.card.messageSpans
                drawsText: false
                tint: Paper.sea
                strength: root.layout.questionWash
                lineSpacing: root.layout.messageLineSpacing
                font: message.font
            }
            TextEdit {
                id: message
                objectName: "message"
                readonly property real lineHeight: fontMetrics.lineSpacing + root.layout.messageLineSpacing
                width: parent.width
                text: root.card.message
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                readOnly: true
                selectByMouse: true
                color: Theme.inkSecondary
                font.pointSize: root.layout.bodySize * Theme.pointScale
                Accessible.name: text
                Component.onCompleted: {
                    root.card.spaceLines(textDocument, root.layout.messageLineSpacing);
                    root.card.inkQuestions(textDocument);
                }
                FontMetrics {
                    id: fontMetrics
                    font: message.font
                }
            }
        }

        Item {
            width: 1
            height: root.layout.detailGap - parent.spacing
            visible: root.card.detailForm !== ""
        }
        LoopCardPlanDetail {
            width: parent.width
            visible: root.card.detailForm === "plan"
            rows: visible ? root.card.detailRows : []
            more: root.card.detailMore
        }
        LoopCardDiffDetail {
            width: parent.width
            visible: root.card.detailForm === "diff"
            header: root.card.detailHeader
            rows: visible ? root.card.detailRows : []
            more: root.card.detailMore
            spoken: root.card.detailSpoken
        }
        // The command box, with the eye label of its look-first risk.
        Rectangle {
            width: parent.width
            visible: root.card.detailForm === "command"
            height: commandRow.height + 2 * root.layout.commandPadY
            radius: root.layout.commandRadius
            color: Theme.hoverWash
            Row {
                id: commandRow
                x: root.layout.commandPadX
                y: root.layout.commandPadY
                width: parent.width - 2 * root.layout.commandPadX
                spacing: root.layout.commandSpacing
                // The command's first shown line and the risk on one
                // baseline, the lower of theirs (every shown line stands as
                // far below the box's top as the first does below the text's).
                readonly property real firstBaseline: Math.max(command.baselineOffset,
                                                          risk.visible ? risk.baselineOffset : 0)
                height: Math.max(commandBox.y + commandBox.height, risk.visible ? risk.y + risk.height : 0)
                // At most detailLines lines show. A waiting agent's command
                // keeps its end in view: its first lines are cut instead of
                // its last. It can be selected and copied.
                Item {
                    id: commandBox
                    y: commandRow.firstBaseline - command.baselineOffset
                    width: parent.width - (risk.visible ? risk.width + parent.spacing : 0)
                    height: command.lineCount > root.card.detailLines
                            ? command.height / command.lineCount * root.card.detailLines : command.height
                    clip: true
                    TextEdit {
                        id: command
                        objectName: "command"
                        width: parent.width
                        y: root.card.detailCutAtStart ? parent.height - height : 0
                        text: root.card.detailText
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.WrapAnywhere
                        readOnly: true
                        selectByMouse: true
                        color: Theme.primary
                        font.family: "monospace"
                        font.pointSize: root.layout.commandSize * Theme.pointScale
                        Accessible.name: text
                    }
                }
                Text {
                    id: risk
                    y: commandRow.firstBaseline - baselineOffset
                    visible: root.card.risk !== ""
                    text: Kit.glyph("eye") + " " + root.card.risk
                    textFormat: Text.PlainText
                    color: Paper.coral
                    font.pointSize: root.layout.riskSize * Theme.pointScale
                    Accessible.name: root.card.riskLabel
                }
            }
        }

        Item {
            width: 1
            height: root.layout.detailGap - parent.spacing
            visible: work.visible
        }
        AgentWorkLine {
            id: work
            width: parent.width
            visible: root.card.workLine !== null
            line: root.card.workLine
        }
    }
}

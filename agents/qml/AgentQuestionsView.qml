import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A coding agent's questions to answer on its card: each question's options
// (key hints in single mode, indicators in gathered mode), its free text
// behind "Other…", and in gathered mode the send button under them. Every
// word, symbol and number is the view's; agent text is plain text.
Column {
    id: root

    property AgentQuestionsModel view: null

    spacing: view ? view.spacing : 12

    Repeater {
        model: root.view ? root.view.questions : []

        Column {
            id: block
            required property var modelData
            required property int index
            width: root.width
            spacing: root.view.blockSpacing

            // The heading: header, question text, "Pick any".
            Column {
                visible: block.modelData.heading
                width: parent.width
                spacing: root.view.headingSpacing
                Text {
                    visible: text !== ""
                    width: parent.width
                    text: block.modelData.header
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.inkSecondary
                    font.pointSize: Theme.tinySize * Theme.pointScale
                    font.weight: Font.DemiBold
                    font.letterSpacing: root.view.headerTracking
                }
                Text {
                    visible: text !== ""
                    width: parent.width
                    text: block.modelData.question
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.primary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                    font.weight: Font.Medium
                }
                Text {
                    visible: text !== ""
                    width: parent.width
                    text: block.modelData.pickAny
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
            }

            Repeater {
                model: block.modelData.options
                ChoiceButton {
                    id: option
                    required property var modelData
                    required property int index
                    width: block.width
                    text: modelData.label
                    help: modelData.help
                    selected: modelData.selected
                    onClicked: root.view.choose(block.index, index)
                    contentItem: Item {
                        implicitWidth: optionRow.implicitWidth
                        implicitHeight: optionRow.implicitHeight
                        Row {
                            id: optionRow
                            x: look.paddingX
                            y: Math.round((parent.height - height) / 2)
                            width: parent.width - 2 * look.paddingX
                            spacing: root.view.labelSpacing
                            KitLook {
                                id: look
                                style: KitLook.Choice
                                selected: option.selected
                                hovering: option.hovered
                            }
                            Text {
                                id: indicator
                                visible: option.modelData.symbol !== ""
                                text: Kit.glyph(option.modelData.symbol)
                                textFormat: Text.PlainText
                                color: option.selected ? Paper.sea : Theme.inkSecondary
                                font.pointSize: 12.5 * Theme.pointScale
                            }
                            Column {
                                width: optionRow.width - (hint.visible ? hint.width + optionRow.spacing : 0)
                                       - (indicator.visible ? indicator.width + optionRow.spacing : 0)
                                spacing: root.view.headingSpacing
                                Text {
                                    width: parent.width
                                    text: option.modelData.label
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    color: look.ink
                                    font.pointSize: 12.5 * Theme.pointScale
                                    font.weight: look.weight
                                }
                                Text {
                                    visible: text !== ""
                                    width: parent.width
                                    text: option.modelData.description
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    color: Theme.inkSecondary
                                    font.pointSize: Theme.captionSize * Theme.pointScale
                                }
                            }
                            KeyHint {
                                id: hint
                                visible: key !== ""
                                key: option.modelData.keyHint
                            }
                        }
                    }
                }
            }

            // "Other…" until it opens, then the field (and Send in single mode).
            // Its words and symbol in the quieter inks: it is not an option.
            ChoiceButton {
                id: otherButton
                visible: !block.modelData.writing
                width: block.width
                text: root.view.otherTitle
                help: root.view.otherHelp
                onClicked: root.view.openOther(block.index)
                contentItem: Item {
                    implicitWidth: otherRow.implicitWidth + 2 * otherLook.paddingX
                    implicitHeight: otherRow.implicitHeight
                    KitLook {
                        id: otherLook
                        style: KitLook.Choice
                        hovering: otherButton.hovered
                    }
                    Row {
                        id: otherRow
                        x: otherLook.paddingX
                        y: Math.round((parent.height - height) / 2)
                        spacing: root.view.labelSpacing
                        Text {
                            visible: block.modelData.otherSymbol !== ""
                            anchors.verticalCenter: parent.verticalCenter
                            text: Kit.glyph(block.modelData.otherSymbol)
                            textFormat: Text.PlainText
                            color: Theme.inkSecondary
                            font.pointSize: 12.5 * Theme.pointScale
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: otherButton.text
                            textFormat: Text.PlainText
                            color: Theme.secondary
                            font.pointSize: 12.5 * Theme.pointScale
                            font.weight: otherLook.weight
                        }
                    }
                }
            }
            Row {
                visible: block.modelData.writing
                width: block.width
                spacing: root.view.blockSpacing
                C.TextArea {
                    id: field
                    readonly property real lineHeight: fontMetrics.lineSpacing
                    width: parent.width - (sendOne.visible ? sendOne.width + parent.spacing : 0)
                    height: Math.min(implicitHeight,
                                     root.view.fieldLines * lineHeight + topPadding + bottomPadding)
                    anchors.verticalCenter: parent.verticalCenter
                    clip: true
                    text: block.modelData.other
                    placeholderText: root.view.otherPrompt
                    placeholderTextColor: Theme.inkSecondary
                    wrapMode: TextEdit.Wrap
                    color: Theme.primary
                    font.pointSize: root.view.fieldFontSize * Theme.pointScale
                    focus: block.modelData.focused
                    // The field just opened takes the keys wherever the view
                    // stands (inside a loader's focus scope too).
                    Component.onCompleted: if (block.modelData.focused) forceActiveFocus()
                    leftPadding: root.view.fieldPaddingX
                    rightPadding: root.view.fieldPaddingX
                    topPadding: root.view.fieldPaddingY
                    bottomPadding: root.view.fieldPaddingY
                    onTextChanged: root.view.setOther(block.index, text)
                    Keys.onReturnPressed: (event) => {
                        if (event.modifiers & Qt.ShiftModifier) {
                            event.accepted = false
                            return
                        }
                        root.view.submit(block.index)
                    }
                    FontMetrics {
                        id: fontMetrics
                        font: field.font
                    }
                    background: Rectangle {
                        radius: root.view.fieldRadius
                        color: Theme.hoverWash
                        border.width: root.view.fieldBorderWidth
                        border.color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.view.fieldBorderOpacity)
                    }
                }
                PrimaryButton {
                    id: sendOne
                    visible: !root.view.gathered
                    anchors.verticalCenter: parent.verticalCenter
                    tint: Paper.sea
                    text: root.view.singleSendTitle
                    shortcut: root.view.singleSendShortcut
                    enabled: root.view.canSend
                    help: root.view.singleSendHelp
                    onClicked: root.view.send()
                }
            }
        }
    }

    PrimaryButton {
        visible: root.view !== null && root.view.gathered
        tint: Paper.sea
        text: root.view ? root.view.sendTitle : ""
        enabled: root.view !== null && root.view.canSend
        help: root.view ? root.view.sendHelp : ""
        onClicked: root.view.send()
    }
}

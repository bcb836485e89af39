import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The phone capture key sheet's content: the title and what Siri does, then
// the key button (or, once a key is made, the Shortcut's steps with their
// two copy rows), and "Done". Everything comes from `sheet`; the key itself
// never reaches QML, only its shortened form.
Item {
    id: root
    required property PhoneCaptureSheet sheet
    signal done()

    implicitWidth: sheet.width
    implicitHeight: column.implicitHeight + 2 * sheet.margin

    component Caption: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Paper.panelOpaqueSurface
        border.color: Theme.hairline
    }

    Column {
        id: column
        x: root.sheet.margin
        y: root.sheet.margin
        width: root.width - 2 * root.sheet.margin
        spacing: root.sheet.spacing

        Text {
            width: parent.width
            text: root.sheet.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.primary
            font.pointSize: root.sheet.titleSize * Theme.pointScale
            font.weight: Font.DemiBold
        }
        // What Siri does, in the sheet's own text size.
        Text {
            width: parent.width
            text: root.sheet.intro
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.secondary
            font.pointSize: Theme.bodySize * Theme.pointScale
        }

        Column {
            visible: !root.sheet.hasKey
            width: parent.width
            spacing: root.sheet.stepSpacing
            Row {
                spacing: root.sheet.partGap
                PrimaryButton {
                    tint: Paper.sea
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.sheet.keyButtonTitle
                    help: root.sheet.keyButtonHelp
                    enabled: !root.sheet.making
                    onClicked: root.sheet.makeKey()
                }
                Caption {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text !== ""
                    width: Math.min(implicitWidth, column.width - 200)
                    text: root.sheet.oldKeyNote
                }
            }
            Caption {
                visible: text !== ""
                width: parent.width
                text: root.sheet.problem
                color: Paper.coral
            }
        }

        Column {
            visible: root.sheet.hasKey
            width: parent.width
            spacing: root.sheet.stepSpacing

            Repeater {
                model: root.sheet.hasKey ? root.sheet.steps : []
                delegate: Item {
                    id: item
                    required property var modelData
                    width: column.width
                    height: modelData.copy < 0 ? stepRow.implicitHeight : copyRow.implicitHeight

                    Row {
                        id: stepRow
                        visible: item.modelData.copy < 0
                        width: parent.width
                        spacing: root.sheet.partGap
                        Rectangle {
                            id: stepCircle
                            width: root.sheet.stepCircle
                            height: root.sheet.stepCircle
                            radius: width / 2
                            color: Qt.alpha(Paper.sea, root.sheet.stepWash)
                            Text {
                                id: stepNumber
                                anchors.centerIn: parent
                                text: item.modelData.number
                                textFormat: Text.PlainText
                                color: Paper.sea
                                font.pointSize: root.sheet.stepNumberSize * Theme.pointScale
                                font.bold: true
                            }
                        }
                        Text {
                            id: stepText
                            width: parent.width - root.sheet.copyIndent
                            // Its first line sits on the number's baseline.
                            topPadding: Math.max(0, stepNumber.y + stepNumber.baselineOffset - stepMetrics.ascent)
                            FontMetrics { id: stepMetrics; font: stepText.font }
                            // Our own fixed step texts, bold runs only.
                            text: item.modelData.markup
                            textFormat: Text.StyledText
                            wrapMode: Text.Wrap
                            color: Theme.primary
                            font.pointSize: Theme.bodySize * Theme.pointScale
                        }
                    }

                    Row {
                        id: copyRow
                        readonly property var fact: item.modelData.copy >= 0 ? root.sheet.copyRows[item.modelData.copy] : null
                        visible: fact !== null
                        x: root.sheet.copyIndent
                        width: parent.width - x
                        spacing: root.sheet.partGap
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: root.sheet.copyLabelWidth
                            horizontalAlignment: Text.AlignRight
                            text: copyRow.fact ? copyRow.fact.label : ""
                            textFormat: Text.PlainText
                            color: Theme.secondary
                            font.pointSize: Theme.captionSize * Theme.pointScale
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: copyRow.width - root.sheet.copyLabelWidth - copyButton.width - 2 * copyRow.spacing
                            height: valueText.implicitHeight + root.sheet.partGap
                            radius: root.sheet.valueRadius
                            color: Theme.hoverWash
                            Text {
                                id: valueText
                                x: root.sheet.partGap
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 2 * root.sheet.partGap
                                text: copyRow.fact ? copyRow.fact.value : ""
                                textFormat: Text.PlainText
                                elide: Text.ElideMiddle
                                color: Theme.primary
                                font.family: "monospace"
                                font.pointSize: root.sheet.valueSize * Theme.pointScale
                            }
                        }
                        KitButton {
                            id: copyButton
                            anchors.verticalCenter: parent.verticalCenter
                            text: copyRow.fact ? copyRow.fact.button : ""
                            help: copyRow.fact ? copyRow.fact.help : ""
                            onClicked: root.sheet.copy(item.modelData.copy)
                        }
                    }
                }
            }

            Caption {
                width: parent.width
                text: root.sheet.note
            }
        }

        Item {
            width: parent.width
            height: doneButton.implicitHeight
            PrimaryButton {
                tint: Paper.sea
                id: doneButton
                anchors.right: parent.right
                text: root.sheet.doneTitle
                onClicked: root.done()
            }
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.visible
        onActivated: root.done()
    }
}

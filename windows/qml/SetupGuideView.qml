import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Layouts
import Brenvix

// The setup guide: numbered steps with their link buttons, the paste step
// with its fields, the failure of the last save and the buttons. Every text
// and number comes from the guide's model; a masked field's text goes to
// the model as it is typed and is cleared once Save has taken it.
FocusScope {
    id: root
    required property SetupGuideModel guide

    implicitWidth: guide.width
    implicitHeight: column.implicitHeight + 2 * guide.padding
    width: guide.width

    Keys.onEscapePressed: root.guide.cancel()
    // Return is the guide's default action wherever the focus is.
    Keys.onReturnPressed: root.guide.save()
    Keys.onEnterPressed: root.guide.save()

    Column {
        id: column
        x: root.guide.padding
        y: root.guide.padding
        width: root.guide.width - 2 * root.guide.padding
        spacing: root.guide.spacing

        Column {
            width: parent.width
            spacing: 6
            Text {
                width: parent.width
                text: root.guide.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.primary
                font.pointSize: 18 * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width
                text: root.guide.intro
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.secondary
                font.pointSize: 13 * Theme.pointScale
            }
        }

        Column {
            width: parent.width
            spacing: 12

            Repeater {
                model: root.guide.steps
                delegate: RowLayout {
                    id: stepRow
                    required property var modelData
                    required property int index
                    width: parent.width
                    spacing: 12
                    Accessible.role: Accessible.Grouping
                    Accessible.name: modelData.title

                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        Layout.preferredWidth: root.guide.badgeSize
                        Layout.preferredHeight: root.guide.badgeSize
                        radius: width / 2
                        color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.13)
                        Text {
                            anchors.centerIn: parent
                            text: stepRow.modelData.number
                            textFormat: Text.PlainText
                            color: Paper.sea
                            font.pointSize: 12 * Theme.pointScale
                            font.bold: true
                        }
                    }
                    Column {
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 2
                        Layout.fillWidth: true
                        Layout.minimumWidth: 8
                        spacing: 3
                        Text {
                            width: parent.width
                            text: stepRow.modelData.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.primary
                            font.pointSize: 13.5 * Theme.pointScale
                            font.weight: Font.DemiBold
                        }
                        Text {
                            width: parent.width
                            text: stepRow.modelData.detail
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.secondary
                            font.pointSize: Theme.captionSize * Theme.pointScale
                        }
                    }
                    Column {
                        Layout.alignment: Qt.AlignTop | Qt.AlignRight
                        visible: stepRow.modelData.actions.length > 0
                        spacing: 4
                        Repeater {
                            model: stepRow.modelData.actions
                            delegate: SoftButton {
                                id: link
                                required property var modelData
                                required property int index
                                width: Math.max(implicitWidth, root.guide.linkMinWidth)
                                text: modelData.title
                                tint: Paper.sea
                                help: modelData.help
                                onClicked: root.guide.openLink(stepRow.index, index)
                                // The title, then the small arrow out, centred.
                                contentItem: Item {
                                    implicitWidth: linkLabel.implicitWidth
                                    implicitHeight: linkLabel.implicitHeight
                                    Row {
                                        id: linkLabel
                                        anchors.centerIn: parent
                                        spacing: 5
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: link.text
                                            textFormat: Text.PlainText
                                            maximumLineCount: 1
                                            color: link.look.ink
                                            font.pointSize: link.titleSize * Theme.pointScale
                                            font.weight: link.titleWeight
                                        }
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: Kit.glyph("arrow.up.right")
                                            textFormat: Text.PlainText
                                            color: link.look.ink
                                            font.pointSize: Theme.tinySize * Theme.pointScale
                                            Accessible.ignored: true
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            GridLayout {
                x: root.guide.gridIndent
                width: parent.width - root.guide.gridIndent
                columns: 2
                columnSpacing: 8
                rowSpacing: 4

                Repeater {
                    model: root.guide.fields
                    delegate: Text {
                        required property var modelData
                        required property int index
                        Layout.row: index
                        Layout.column: 0
                        // On the input's first baseline.
                        Layout.alignment: Qt.AlignRight | Qt.AlignBaseline
                        text: modelData.label
                        textFormat: Text.PlainText
                        color: Theme.primary
                        font.pointSize: 13 * Theme.pointScale
                    }
                }
                Repeater {
                    model: root.guide.fields
                    delegate: Column {
                        id: fieldCell
                        required property var modelData
                        required property int index
                        readonly property string problem: root.guide.problems[index] ?? ""
                        Layout.row: index
                        Layout.column: 1
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignBaseline
                        baselineOffset: input.y + input.baselineOffset
                        spacing: 4
                        PaperTextField {
                            id: input
                            objectName: "setupField" + fieldCell.index
                            width: parent.width
                            focus: fieldCell.index === 0
                            echoMode: fieldCell.modelData.secret ? TextInput.Password : TextInput.Normal
                            placeholderText: root.guide.placeholders[fieldCell.index] ?? ""
                            font.pointSize: 13 * Theme.pointScale
                            Accessible.name: fieldCell.modelData.label
                            Component.onCompleted: text = fieldCell.modelData.text
                            onTextEdited: root.guide.edit(fieldCell.index, text)
                            onAccepted: root.guide.save()
                            Keys.onEscapePressed: root.guide.cancel()
                            Connections {
                                target: root.guide
                                function onSecretsTaken() {
                                    if (fieldCell.modelData.secret)
                                        input.clear();
                                }
                            }
                        }
                        Text {
                            width: parent.width
                            visible: fieldCell.problem !== ""
                            text: fieldCell.problem
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Paper.coral
                            font.pointSize: Theme.captionSize * Theme.pointScale
                        }
                    }
                }
            }
        }

        Text {
            width: parent.width
            visible: text !== ""
            text: root.guide.trouble
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.secondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }

        Text {
            width: parent.width
            visible: text !== ""
            text: root.guide.failed
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.coral
            font.pointSize: Theme.captionSize * Theme.pointScale
        }

        RowLayout {
            width: parent.width
            spacing: 8
            Text {
                Layout.fillWidth: true
                visible: text !== ""
                text: root.guide.footnote
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.secondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
            Item {
                Layout.fillWidth: root.guide.footnote === ""
                Layout.minimumWidth: 12
            }
            QuietButton {
                tint: Paper.sea
                text: root.guide.cancelTitle
                help: root.guide.cancelHelp
                onClicked: root.guide.cancel()
            }
            PrimaryButton {
                id: saveButton
                tint: Paper.sea
                text: root.guide.busy ? root.guide.busyTitle : root.guide.saveTitle
                help: root.guide.saveHelp
                enabled: root.guide.canSave
                onClicked: root.guide.save()
                // While saving: a small spinner before the busy title.
                contentItem: Item {
                    implicitWidth: saveLabel.implicitWidth
                    implicitHeight: saveLabel.implicitHeight
                    Row {
                        id: saveLabel
                        anchors.centerIn: parent
                        spacing: 6
                        C.BusyIndicator {
                            visible: root.guide.busy
                            running: visible
                            width: 14
                            height: 14
                            padding: 0
                            anchors.verticalCenter: parent.verticalCenter
                            Accessible.ignored: true
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: saveButton.text
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            color: saveButton.look.ink
                            font.pointSize: saveButton.titleSize * Theme.pointScale
                            font.weight: saveButton.titleWeight
                        }
                    }
                }
            }
        }
    }
}

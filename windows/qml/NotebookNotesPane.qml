import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The notes pane of a stored meeting: title and meta line, the user's notes
// in an editor that grows, the summary's sections, the to-dos, the
// transcript on demand, and a bar with "Copy notes" and the pane's menu.
// Everything it says comes from its pane object.
Item {
    id: root
    required property MeetingNotesPane pane
    property string title
    property var metaLines: []
    property real topInset: 0

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.bottomMargin: bar.height + 18
        contentHeight: content.height + root.topInset + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: 24
            y: root.topInset
            width: Math.min(720, flick.width - 48)
            spacing: 24

            Column {
                width: parent.width
                spacing: 6
                Text {
                    width: parent.width
                    text: root.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Paper.ink
                    font.pointSize: 22 * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                Repeater {
                    model: root.metaLines
                    delegate: Text {
                        required property string modelData
                        width: content.width
                        text: modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Paper.inkSoft
                        font.pointSize: 13 * Theme.pointScale
                    }
                }
            }

            C.TextArea {
                id: editor
                objectName: "notesEditor"
                width: parent.width
                visible: root.pane.editor !== null
                text: root.pane.editor ? root.pane.editor.text : ""
                placeholderText: root.pane.editor ? root.pane.editor.placeholder : ""
                placeholderTextColor: Paper.inkSoft
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                color: Paper.ink
                font.pointSize: 15 * Theme.pointScale
                leftPadding: 0
                rightPadding: 0
                background: Item {}
                onTextChanged: if (root.pane.editor && text !== root.pane.editor.text) root.pane.editor.text = text
            }
            Text {
                visible: root.pane.editor !== null && root.pane.editor.problem.length > 0
                width: parent.width
                text: root.pane.editor ? root.pane.editor.problem : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Paper.coral
                font.pointSize: 12 * Theme.pointScale
            }

            Repeater {
                model: root.pane.sections
                delegate: Column {
                    required property var modelData
                    width: content.width
                    spacing: 4
                    Text {
                        width: parent.width
                        text: modelData.heading
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Paper.ink
                        font.pointSize: 14 * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                    Repeater {
                        model: modelData.points
                        delegate: TextEdit {
                            required property string modelData
                            width: content.width
                            text: "\u2022  " + modelData
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.Wrap
                            color: Paper.ink
                            font.pointSize: 14 * Theme.pointScale
                        }
                    }
                }
            }

            Column {
                visible: root.pane.toDos.length > 0
                width: parent.width
                spacing: 6
                Text {
                    text: root.pane.toDoHeading
                    textFormat: Text.PlainText
                    color: Paper.ink
                    font.pointSize: 14 * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                Repeater {
                    model: root.pane.toDos
                    delegate: Row {
                        required property var modelData
                        spacing: 8
                        Text {
                            text: modelData.who
                            textFormat: Text.PlainText
                            color: Paper.sea
                            font.pointSize: 13 * Theme.pointScale
                            font.weight: Font.Medium
                        }
                        Text {
                            width: content.width - 80
                            text: modelData.what
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Paper.ink
                            font.pointSize: 13 * Theme.pointScale
                        }
                    }
                }
            }

            Column {
                id: transcript
                visible: root.pane.showsTranscript
                width: parent.width
                spacing: 10
                Text {
                    text: root.pane.transcriptHeading
                    textFormat: Text.PlainText
                    color: Paper.ink
                    font.pointSize: 14 * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                Repeater {
                    model: root.pane.turns
                    delegate: Item {
                        required property var modelData
                        width: content.width
                        height: bubble.height
                        Rectangle {
                            id: bubble
                            x: modelData.mine ? parent.width - width : 0
                            width: Math.min(parent.width * 0.75, said.implicitWidth + 24)
                            height: said.height + 14
                            radius: 12
                            color: modelData.mine ? Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.16)
                                                  : Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.12)
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.spoken
                            TextEdit {
                                id: said
                                x: 12
                                y: 7
                                width: Math.min(content.width * 0.75 - 24, implicitWidth)
                                text: modelData.text
                                textFormat: TextEdit.PlainText
                                readOnly: true
                                selectByMouse: true
                                wrapMode: TextEdit.Wrap
                                color: Paper.ink
                                font.pointSize: 13 * Theme.pointScale
                            }
                        }
                    }
                }
            }
        }
    }

    Row {
        id: bar
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 18
        spacing: 8
        KitButton {
            objectName: "copyNotes"
            text: root.pane.copyWord
            symbol: root.pane.copySymbol
            enabled: root.pane.loaded
            onClicked: root.pane.copy()
        }
        KitButton {
            id: more
            objectName: "notesMore"
            text: root.pane.moreWord
            symbol: "ellipsis"
            onClicked: menu.popup()
            C.Menu {
                id: menu
                C.MenuItem {
                    text: root.pane.transcriptWord
                    visible: root.pane.hasTranscript
                    height: visible ? implicitHeight : 0
                    onTriggered: root.pane.toggleTranscript()
                }
                C.MenuSeparator {}
                C.MenuItem {
                    objectName: "deleteEntry"
                    text: root.pane.deleteEntry
                    onTriggered: root.pane.askDelete()
                }
            }
        }
    }

    C.Dialog {
        id: confirm
        objectName: "deleteConfirm"
        visible: root.pane.askingDelete
        modal: true
        anchors.centerIn: parent
        width: Math.min(420, root.width - 32)
        closePolicy: C.Popup.CloseOnEscape
        onClosed: root.pane.cancelDelete()
        background: Rectangle {
            radius: 10
            color: Paper.panelOpaqueSurface
            border.color: Theme.hairline
        }
        header: Text {
            padding: 16
            bottomPadding: 4
            text: root.pane.deleteTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
            font.weight: Font.DemiBold
        }
        contentItem: Text {
            text: root.pane.deleteProblem
            visible: text.length > 0
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.coral
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
        footer: Row {
            padding: 16
            topPadding: 8
            spacing: 8
            layoutDirection: Qt.RightToLeft
            PrimaryButton {
                objectName: "confirmDelete"
                text: root.pane.deleteWord
                tint: Paper.coral
                onClicked: root.pane.confirmDelete()
            }
            KitButton {
                text: root.pane.cancelWord
                onClicked: root.pane.cancelDelete()
            }
        }
    }
}

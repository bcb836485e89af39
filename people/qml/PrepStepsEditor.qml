import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// One owner's prep steps: the steps with Edit, the offer to add them, or the
// field being edited with its count, Cancel and Save.
Column {
    id: root

    property PrepStepsEditorModel editor
    readonly property var layout: editor ? editor.layout : ({})

    spacing: layout.spacing || 0

    SectionLabel {
        width: root.width
        title: root.editor ? root.editor.sectionTitle : ""
        inset: root.layout.sectionInset || 0
    }

    // Showing the stored steps.
    Row {
        visible: root.editor !== null && root.editor.state === "showing"
        width: root.width
        spacing: root.layout.rowSpacing || 0
        Text {
            width: Math.max(0, root.width - editButton.width - parent.spacing)
            text: root.editor ? root.editor.stored : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
            lineHeightMode: Text.FixedHeight
            lineHeight: fontMetrics.lineSpacing + (root.layout.lineSpacing || 0)
            FontMetrics { id: fontMetrics; font.pointSize: Theme.bodySize * Theme.pointScale }
        }
        QuietButton {
            id: editButton
            text: root.editor ? root.editor.editText : ""
            help: root.editor ? root.editor.editHelp : ""
            onClicked: root.editor.edit()
        }
    }

    // Offering to add steps.
    QuietButton {
        visible: root.editor !== null && root.editor.state === "adding"
        text: root.editor ? root.editor.addLabel : ""
        symbol: "plus"
        titleSize: Theme.captionSize
        titleWeight: Font.Normal
        help: root.editor ? root.editor.addHelp : ""
        tint: Paper.sea
        onClicked: root.editor.edit()
    }

    // Editing: made while editing, so the field takes the focus as it comes.
    Loader {
        active: root.editor !== null && root.editor.state === "editing"
        visible: active
        width: root.width
        sourceComponent: Column {
            width: root.width
            spacing: root.layout.spacing || 0

            Rectangle {
                width: parent.width
                height: Math.max(root.layout.fieldMinHeight,
                                 Math.min(root.layout.fieldMaxHeight,
                                          field.contentHeight + 2 * root.layout.fieldPadding))
                radius: root.layout.fieldRadius
                color: Theme.hoverWash
                border.width: 1
                border.color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.layout.borderOpacity)

                C.ScrollView {
                    anchors.fill: parent
                    anchors.margins: root.layout.fieldPadding
                    C.TextArea {
                        id: field
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        padding: 0
                        background: null
                        color: Theme.primary
                        selectedTextColor: Theme.primary
                        selectionColor: Theme.subtleFill
                        font.pointSize: Theme.bodySize * Theme.pointScale
                        Accessible.name: root.editor.sectionTitle
                        Component.onCompleted: {
                            text = root.editor.text
                            cursorPosition = length
                            forceActiveFocus()
                        }
                        onTextChanged: {
                            if (text === root.editor.text) {
                                return
                            }
                            const kept = root.editor.type(text)
                            if (kept !== text) {
                                const at = cursorPosition
                                text = kept
                                cursorPosition = Math.min(at, length)
                            }
                        }
                        Keys.onEscapePressed: root.editor.cancel()
                        // A request from elsewhere while editing brings the
                        // stored text back.
                        Connections {
                            target: root.editor
                            function onChanged() {
                                if (field.text !== root.editor.text && root.editor.state === "editing") {
                                    field.text = root.editor.text
                                    field.cursorPosition = field.length
                                }
                            }
                        }
                    }
                }
                Text {
                    visible: field.length === 0
                    x: root.layout.placeholderInset
                    y: root.layout.fieldPadding
                    width: parent.width - 2 * root.layout.placeholderInset
                    text: root.editor.placeholder
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.inkSecondary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                }
            }

            Item {
                width: parent.width
                height: Math.max(status.implicitHeight, buttons.implicitHeight)
                Text {
                    id: status
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, parent.width - buttons.width - root.layout.statusGap)
                    text: root.editor.status
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                Row {
                    id: buttons
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: root.layout.statusSpacing
                    QuietButton {
                        text: root.editor.cancelText
                        onClicked: root.editor.cancel()
                    }
                    SoftButton {
                        text: root.editor.saveText
                        help: root.editor.saveHelp
                        tint: Paper.sea
                        onClicked: root.editor.save()
                    }
                }
            }
        }
    }
}

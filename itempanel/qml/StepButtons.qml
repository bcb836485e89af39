import QtQuick
import Brenvix

// Under one handed-over step of the item: the message the agent drafted for
// it (who it goes to, and its text on a rounded fill), and the step's
// buttons (open its page, copy its text, send its message). Every text,
// kind and size is the view's.
Column {
    id: root

    required property HandOffRowsView view
    required property int stepIndex

    readonly property var entry: view.stepButtons[stepIndex] || ({ preview: false, buttons: [] })

    spacing: view.stepButtonsSpacing

    Column {
        visible: root.entry.preview
        width: parent.width
        spacing: root.view.previewSpacing
        Text {
            width: parent.width
            text: root.entry.to || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.inkSecondary
            font.pointSize: Theme.textSize(root.view.previewToFont, Theme.typeSize) * Theme.pointScale
        }
        Rectangle {
            width: Math.min(parent.width, root.view.previewMaxWidth)
            height: message.implicitHeight + 2 * root.view.previewPaddingY
            radius: root.view.previewRadius
            color: Qt.alpha(Paper.sea, 0.08)
            TextEdit {
                id: message
                x: root.view.previewPaddingX
                y: root.view.previewPaddingY
                width: parent.width - 2 * root.view.previewPaddingX
                text: root.entry.text || ""
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: Theme.primary
                font.pointSize: Theme.textSize(root.view.previewTextFont, Theme.typeSize) * Theme.pointScale
                Component.onCompleted: root.view.spacePreviewLines(textDocument)
            }
        }
    }

    Row {
        visible: root.entry.buttons.length > 0
        spacing: root.view.stepButtonRowSpacing
        Repeater {
            model: root.entry.buttons
            PanelButton {
                required property var modelData
                required property int index
                objectName: "stepButton" + root.stepIndex + "_" + index
                kind: modelData.kind
                size: root.view.stepButtonSize
                text: modelData.label
                symbol: modelData.symbol
                help: modelData.help
                onClicked: root.view.pressStep(root.stepIndex, index)
            }
        }
    }
}

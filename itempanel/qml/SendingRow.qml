import QtQuick
import QtQuick.Layouts
import Brenvix

// The row of an item on its way: "Sending to Ana in 8s", counting down each
// second with the number moving down into place, and Undo while the send can
// still be taken back. Read out as one
// element whose text changes often.
RowLayout {
    id: root

    required property HandOffRowsView view

    spacing: view.sendingSpacing
    Accessible.role: Accessible.Clock
    Accessible.name: view.countdownText

    // Each second the number drops into place from above.
    ChangingText {
        objectName: "countdownText"
        text: root.view.countdownText
        countsDown: true
        color: Theme.primary
        font.pointSize: Theme.textSize(root.view.countdownFont, Theme.typeSize) * Theme.pointScale
        font.weight: Font.Medium
        Layout.alignment: Qt.AlignVCenter
        Accessible.ignored: true
    }

    PanelButton {
        id: undoButton
        objectName: "undoSend"
        visible: root.view.offersUndo
        kind: root.view.undoKind
        size: root.view.buttonSize
        text: root.view.undoTitle
        help: root.view.undoHelp
        Layout.alignment: Qt.AlignVCenter
        onClicked: root.view.undo()
        contentItem: Item {
            implicitWidth: label.implicitWidth
            implicitHeight: label.implicitHeight
            Row {
                id: label
                anchors.centerIn: parent
                spacing: root.view.labelSpacing
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: undoButton.text
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    color: undoButton.look.ink
                    font.pointSize: Theme.textSize(undoButton.look.font, Theme.typeSize) * Theme.pointScale
                    font.weight: undoButton.look.weight
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.view.undoKey
                    textFormat: Text.PlainText
                    opacity: root.view.undoKeyOpacity
                    color: undoButton.look.ink
                    font.pointSize: Theme.textSize(root.view.keyFont, Theme.typeSize) * Theme.pointScale
                    font.weight: Font.DemiBold
                    Accessible.ignored: true
                }
            }
        }
    }
    // The row keeps to its leading side.
    Item { Layout.fillWidth: true }
}

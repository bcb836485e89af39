import QtQuick
import Brenvix

// The note on a promise held back from its person, who declined or didn't
// answer, with the button that addresses it to them after all.
Row {
    id: root

    required property LoopCardView card
    required property var entry
    readonly property var buttons: entry.buttons || []

    spacing: 4

    Text {
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - (add.visible ? add.width + root.spacing : 0)
        text: root.entry.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.inkSecondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    LoopCardNoteButton {
        id: add
        anchors.verticalCenter: parent.verticalCenter
        visible: root.buttons.length > 0
        width: Math.min(implicitWidth, root.width / 2)
        text: visible ? root.buttons[0].title : ""
        help: visible ? root.buttons[0].help : ""
        onClicked: root.card.addressToHeldOff()
    }
}

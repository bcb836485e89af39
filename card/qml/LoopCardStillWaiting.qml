import QtQuick
import Brenvix

// The box on an old follow-up that asks whether the user still waits: how
// many weeks it has been, then "Keep waiting" and "Let it go". Texts and
// answers are the card's.
Rectangle {
    id: root

    required property LoopCardView card
    required property var entry
    readonly property var buttons: entry.buttons || []

    implicitHeight: column.implicitHeight + 2 * 10
    radius: 10
    color: Theme.hoverWash

    Column {
        id: column
        x: 10
        y: 10
        width: root.width - 20
        spacing: 8

        Row {
            width: parent.width
            spacing: 6
            Text {
                id: glyph
                text: Kit.glyph(root.entry.symbol)
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: 12.5 * Theme.pointScale
                Accessible.ignored: true
            }
            Text {
                width: parent.width - glyph.width - parent.spacing
                text: root.entry.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.inkSecondary
                font.pointSize: 12.5 * Theme.pointScale
                font.weight: Font.Medium
            }
        }
        Row {
            spacing: 8
            SoftButton {
                id: keep
                visible: root.buttons.length > 0
                text: visible ? root.buttons[0].title : ""
                tint: Paper.sea
                onClicked: root.card.keepWaiting()
                PlainToolTip {
                    visible: keep.hovered
                    text: keep.visible ? root.buttons[0].help : ""
                }
            }
            SoftButton {
                id: letGo
                visible: root.buttons.length > 1
                text: visible ? root.buttons[1].title : ""
                tint: Theme.inkSecondary
                onClicked: root.card.letGo()
                PlainToolTip {
                    visible: letGo.hovered
                    text: letGo.visible ? root.buttons[1].help : ""
                }
            }
        }
    }
}

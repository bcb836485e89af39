import QtQuick
import Brenvix

// The note that a newer message of the card's item waits until the user's
// work on this one is over: who wrote and what, then when it comes up. It
// comes and goes with a fade, keeping its words while it fades out.
Row {
    id: root

    required property var entry

    spacing: 5
    opacity: entry.shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }

    Text {
        id: glyph
        text: Kit.glyph(root.entry.symbol)
        textFormat: Text.PlainText
        color: Paper.sea
        font.pointSize: Theme.captionSize * Theme.pointScale
        Accessible.ignored: true
    }
    Column {
        width: root.width - glyph.width - root.spacing
        spacing: 2
        Text {
            width: parent.width
            text: root.entry.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.primary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
        Text {
            width: parent.width
            text: root.entry.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
}

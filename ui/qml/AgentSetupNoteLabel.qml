import QtQuick
import Brenvix

// The outcome of adding the app's hooks to a coding agent: a tick or a
// warning sign beside the note, which wraps onto as many lines as it needs.
Row {
    id: root

    required property AgentSetupNoteView note

    spacing: 6

    Text {
        text: Kit.glyph(root.note.symbol)
        textFormat: Text.PlainText
        color: root.note.succeeded ? Paper.kelp : Paper.dusk
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    Text {
        width: root.width > 0 ? root.width - x : implicitWidth
        text: root.note.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.primary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
}

import QtQuick
import Brenvix

// The glance at a coding agent's card: one short line per fact (the folder,
// the task, what is risky, the turn's notes, the files, the failing tests).
// Lines that ask for attention are drawn in coral. Agent text is plain text.
Column {
    id: root

    property AgentGlanceModel glance: null

    spacing: glance ? glance.spacing : 3

    Repeater {
        model: root.glance ? root.glance.lines : []
        Text {
            required property var modelData
            width: root.width
            text: modelData.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: modelData.pressing ? Paper.coral : Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
}

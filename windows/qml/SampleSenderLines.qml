import QtQuick
import Brenvix

// The sample sender's name over the subject of their mail (one line), as
// the first run's sample cards head them.
Column {
    id: root

    spacing: 1

    DraftPreviewLook { id: sender }
    Text {
        width: Math.min(implicitWidth, root.width)
        text: sender.senderName
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.primary
        font.pointSize: sender.nameSize * Theme.pointScale
        font.weight: Font.DemiBold
    }
    Text {
        width: Math.min(implicitWidth, root.width)
        text: sender.subject
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
}

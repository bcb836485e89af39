import QtQuick
import Brenvix

// The failing sources in one caption line: a dusk mark, the summary and,
// when something fixes the oldest failure, a link button for it. Nothing,
// and no space, while no watched source fails.
Item {
    id: root
    required property SourceHealthLineModel line

    visible: line.shown
    implicitWidth: line.shown ? row.implicitWidth : 0
    implicitHeight: line.shown ? row.implicitHeight : 0

    Row {
        id: row
        width: root.width
        spacing: root.line.spacing
        Accessible.role: Accessible.StaticText
        Accessible.name: root.line.spoken

        Text {
            id: mark
            anchors.baseline: words.baseline
            text: Kit.glyph(root.line.symbol)
            textFormat: Text.PlainText
            color: Paper.duskInk
            font.pointSize: Theme.captionSize * Theme.pointScale
            Accessible.ignored: true
        }
        Text {
            id: words
            width: Math.max(0, Math.min(implicitWidth, row.width - mark.width - row.spacing
                            - (fix.visible ? fix.width + row.spacing : 0)))
            text: root.line.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.secondary
            font.pointSize: Theme.captionSize * Theme.pointScale
            Accessible.ignored: true
        }
        LinkButton {
            id: fix
            // In the line's caption size, on the words' first baseline.
            y: words.baselineOffset - baselineOffset
            titleSize: Theme.captionSize
            visible: root.line.action !== ""
            text: root.line.action
            help: root.line.actionHelp
            enabled: !root.line.busy
            onClicked: root.line.fix()
        }
    }
}

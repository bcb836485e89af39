import QtQuick
import Brenvix

// Where a mail reply goes, in the classic look: the recipients line (every
// address in its tooltip), the reply-all switch, and a warning when replies
// go to another address than the sender's. Texts are the card's.
Column {
    id: root

    required property LoopCardView card
    required property var entry

    spacing: 3

    Text {
        id: line
        width: root.width
        text: root.entry.text
        textFormat: Text.PlainText
        wrapMode: root.entry.lines === 1 ? Text.NoWrap : Text.Wrap
        elide: root.entry.lines === 1 ? Text.ElideMiddle : Text.ElideNone
        maximumLineCount: root.entry.lines === 1 ? 1 : 1000
        color: Theme.inkSecondary
        font.pointSize: Theme.captionSize * Theme.pointScale
        HoverHandler { id: lineHover }
        PlainToolTip {
            visible: lineHover.hovered && root.entry.help !== ""
            text: root.entry.help
        }
    }
    ReplyAllSwitch {
        choices: root.card.draft.replyAll
    }
    Row {
        visible: root.entry.warning !== ""
        width: root.width
        spacing: 5
        Text {
            id: warningGlyph
            text: Kit.glyph(root.entry.symbol)
            textFormat: Text.PlainText
            color: Paper.coral
            font.pointSize: Theme.captionSize * Theme.pointScale
            Accessible.ignored: true
        }
        Text {
            width: parent.width - warningGlyph.width - parent.spacing
            text: root.entry.warning
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.coral
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
}

import QtQuick
import Brenvix

// A message as one paragraph with its questions on a soft highlight. The
// text is built and escaped in C++; the only markup is the highlight.
// With `lines` set, at most that many lines show, and the item takes their
// height (rich text keeps no line limit of its own: the lines below are
// clipped).
//   QuestionHighlight { message: card.quote; lines: 4 }
Text {
    id: root

    property string message
    property int lines: 0
    // More lines than `lines` were laid out.
    readonly property bool cut: lines > 0 && contentHeight > height + 0.5

    text: MarkedText.questions(message, Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.16), Theme.primary)
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    color: Theme.primary
    font.pointSize: Theme.bodySize * Theme.pointScale
    height: lines > 0 ? Math.min(contentHeight, lines * oneLine.contentHeight) : contentHeight
    clip: cut
    Accessible.role: Accessible.StaticText
    Accessible.name: message

    // One line laid out as the message's lines are.
    Text {
        id: oneLine
        visible: false
        text: "X"
        textFormat: Text.RichText
        font: root.font
        lineHeight: root.lineHeight
        lineHeightMode: root.lineHeightMode
    }
}

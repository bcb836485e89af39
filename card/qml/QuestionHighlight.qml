import QtQuick
import Brenvix

// A message as one paragraph with its questions on a soft highlight. The
// text is built and escaped in C++; the only markup is the highlight.
Text {
    id: root

    property string message

    text: MarkedText.questions(message, Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.16), Theme.primary)
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    color: Theme.primary
    font.pointSize: Theme.bodySize * Theme.pointScale
    Accessible.role: Accessible.StaticText
    Accessible.name: message
}

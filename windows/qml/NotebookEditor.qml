import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The notes editor of a notebook pane: plain text that grows with what is
// written, one line taller than the text, the prompt in soft ink while it
// is empty, never a scroll of its own. It reaches 5 beyond its place on
// each side so its words line up with the text around it. The text lives
// in C++: `text` shows it and `edited` hands every change back.
C.TextArea {
    id: root
    property string prompt
    signal edited(string text)

    x: -5
    leftPadding: 5
    rightPadding: 5
    topPadding: 0
    bottomPadding: metrics.height
    placeholderText: prompt
    placeholderTextColor: Paper.inkSoft
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    selectByMouse: true
    color: Paper.ink
    font.pointSize: 14.5 * Theme.pointScale
    background: Item {}
    onTextChanged: root.edited(text)

    FontMetrics {
        id: metrics
        font: root.font
    }
}

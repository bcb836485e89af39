import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The notes editor of a notebook pane: plain text that grows with what is
// written, one line taller than the text, its lines 3 apart, the prompt in
// soft ink while it is empty, never a scroll of its own. It reaches 5 beyond its place on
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
    bottomPadding: metrics.height + NotebookLook.lineSpacing
    placeholderText: prompt
    placeholderTextColor: Paper.inkSoft
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    selectByMouse: true
    color: Paper.ink
    font: Theme.glassFont(Theme.Message, -1, -1, Theme.typeSize)
    background: Item {}
    onTextChanged: root.edited(text)
    Component.onCompleted: NotebookLook.spaceLines(textDocument)

    FontMetrics {
        id: metrics
        font: root.font
    }
}

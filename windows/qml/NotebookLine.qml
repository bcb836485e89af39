import QtQuick
import Brenvix

// A bulleted line of a notebook pane: a small dot beside the first line of
// the words, which can be selected; the lines 3 apart.
Item {
    id: root
    property string text

    implicitHeight: words.implicitHeight
    height: implicitHeight

    Rectangle {
        x: 0
        y: words.y + words.baselineOffset - 4 - height
        width: 4
        height: 4
        radius: 2
        color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.6)
    }
    TextEdit {
        id: words
        x: 14
        width: Math.max(0, root.width - x)
        text: root.text
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        color: Qt.rgba(Paper.ink.r, Paper.ink.g, Paper.ink.b, NotebookLook.lineInkOpacity)
        font: Theme.glassFont(Theme.Message, -1, -1, Theme.typeSize)
        Component.onCompleted: NotebookLook.spaceLines(textDocument)
    }
}

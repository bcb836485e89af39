import QtQuick
import QtQuick.Templates as T
import Brenvix

// One to-do of a meeting: a circle that marks it done, who and what, and
// when it is due.
Item {
    id: root
    property string who
    property string what
    property string due
    signal done()

    readonly property var look: NotebookLook.toDoRow
    implicitHeight: Math.max(line.implicitHeight, check.implicitHeight) + 2 * look.pad
    height: implicitHeight

    T.AbstractButton {
        id: check
        y: root.look.pad + line.baselineOffset - glyph.baselineOffset
        implicitWidth: glyph.implicitWidth
        implicitHeight: glyph.implicitHeight
        Accessible.role: Accessible.Button
        Accessible.name: NotebookLook.markDone(root.what)
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
        contentItem: Text {
            id: glyph
            text: Kit.glyph("circle")
            textFormat: Text.PlainText
            color: Paper.inkSoft
            font.pointSize: root.look.circleSize * Theme.pointScale
        }
        onClicked: root.done()
    }
    Text {
        id: line
        x: check.width + root.look.gap
        y: root.look.pad
        width: Math.max(0, root.width - x - (when.visible ? when.width + root.look.gap : 0))
        // Our own markup: who in semibold, both parts escaped.
        text: NotebookLook.toDoLine(root.who, root.what)
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        color: Paper.ink
        font: Theme.glassFont(Theme.Message, -1, -1, Theme.typeSize)
    }
    Text {
        id: when
        visible: root.due.length > 0
        anchors.right: parent.right
        y: root.look.pad + line.baselineOffset - baselineOffset
        text: root.due
        textFormat: Text.PlainText
        maximumLineCount: 1
        color: Paper.inkSoft
        font: Theme.glassFont(Theme.Footnote, -1, -1, Theme.typeSize)
    }
}

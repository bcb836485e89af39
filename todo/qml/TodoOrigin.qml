import QtQuick
import Brenvix

// The line under a to-do: its source marks, where it came from and, when
// given, the due words, which keep their full width while the origin text
// gives way. `origin` comes from the origin line's values.
Item {
    id: root

    property var origin: ({})

    readonly property var marks: origin.marks || []
    readonly property bool bare: origin.bare === undefined ? true : origin.bare
    readonly property string due: origin.due || ""

    // Between the marks and the text; none without marks.
    readonly property real gap: marks.length > 0 ? 6 : 0

    implicitWidth: markRow.width + gap + lineText.implicitWidth + (dueText.visible ? 6 + dueText.implicitWidth : 0)
    implicitHeight: Math.max(markRow.height, lineText.implicitHeight)

    Row {
        id: markRow
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.bare ? 0 : -5
        Repeater {
            model: root.marks
            delegate: Item {
                required property var modelData
                required property int index
                width: root.bare ? 12 : 17
                height: width
                z: -index
                // Painted, so that the software renderer draws the half-point
                // ring on the trailing and bottom sides too.
                CardSurface {
                    anchors.fill: parent
                    visible: !root.bare
                    radii: [width / 2]
                    fill: Theme.windowPaper
                    borderWidth: 0.5
                    border: Paper.rule
                }
                TodoMark {
                    anchors.centerIn: parent
                    mark: parent.modelData
                }
            }
        }
    }
    Text {
        id: lineText
        anchors.left: markRow.right
        anchors.leftMargin: root.gap
        anchors.right: dueText.visible ? dueText.left : parent.right
        anchors.rightMargin: dueText.visible ? 6 : 0
        anchors.verticalCenter: parent.verticalCenter
        text: root.origin.line || ""
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        // Cut to a few letters it reads as nothing: the marks alone then.
        opacity: truncated && contentWidth < 3 * font.pixelSize ? 0 : 1
        color: Paper.inkSoft
        font.pointSize: 12 * Theme.pointScale
    }
    Text {
        id: dueText
        visible: root.due !== ""
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: implicitWidth
        text: root.due
        textFormat: Text.PlainText
        maximumLineCount: 1
        color: Paper.coral
        font.pointSize: 12 * Theme.pointScale
        font.weight: Font.DemiBold
    }
}

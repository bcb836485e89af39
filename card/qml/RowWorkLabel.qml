import QtQuick
import QtQuick.Templates as T
import Brenvix

// How a coding agent's work on an item stands: the state's symbol (pulsing
// while the agent runs) and the line, in the state's colour, with the longer
// sentence as the tool tip. `work` is the label's look from C++.
Item {
    id: root
    required property var work
    readonly property bool marked: work.symbol !== ""
    readonly property color tone: work.tone === "sea" ? Paper.sea
                                  : work.tone === "kelp" ? Paper.kelp
                                  : work.tone === "coral" ? Paper.coral
                                  : Theme.inkSecondary
    implicitWidth: (marked ? mark.implicitWidth + 6 : 0) + line.implicitWidth
    implicitHeight: Math.max(line.implicitHeight, marked ? mark.implicitHeight : 0)
    Accessible.role: Accessible.StaticText
    Accessible.name: work.text

    Loader {
        id: mark
        active: root.marked
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: root.work.pulses ? pulsing : still
    }
    Component {
        id: pulsing
        WorkingPulse {
            symbol: root.work.symbol
            color: root.tone
            font.pointSize: root.work.symbolSize * Theme.pointScale
            font.weight: root.work.symbolWeight
            Accessible.ignored: true
        }
    }
    Component {
        id: still
        Text {
            text: Kit.glyph(root.work.symbol)
            textFormat: Text.PlainText
            color: root.tone
            font.pointSize: root.work.symbolSize * Theme.pointScale
            font.weight: root.work.symbolWeight
            Accessible.ignored: true
        }
    }
    Text {
        id: line
        anchors.left: root.marked ? mark.right : parent.left
        anchors.leftMargin: root.marked ? 6 : 0
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.work.text
        textFormat: Text.PlainText
        color: root.tone
        font.pointSize: 12.5 * Theme.pointScale
        font.weight: Font.Medium
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    T.ToolTip.visible: hover.hovered
    T.ToolTip.text: root.work.help
    T.ToolTip.delay: Theme.toolTipDelay
}

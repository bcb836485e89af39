import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// One heard form as a small struck-through chip: a remove button while the
// pointer rests on it, else a sparkle when it was learned from a fix.
Rectangle {
    id: root
    property string heard
    property bool learned: false
    property string removeName
    property string removeHelp
    property string learnedName
    signal remove()
    readonly property bool hovering: hover.hovered
    readonly property bool trails: hovering || learned
    implicitWidth: row.implicitWidth + 9 + (trails ? 5 : 9)
    implicitHeight: row.implicitHeight + 6
    // The heard words' baseline, for the line the chip stands in.
    baselineOffset: row.y + heardText.y + heardText.baselineOffset
    radius: height / 2
    color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.10)
    Accessible.role: Accessible.StaticText
    Accessible.name: heard
    HoverHandler { id: hover }

    Row {
        id: row
        x: 9
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            id: heardText
            anchors.verticalCenter: parent.verticalCenter
            text: root.heard
            textFormat: Text.PlainText
            color: Paper.inkSoft
            font.pointSize: 13.5 * Theme.pointScale
            // Struck through by a line of its own, softer than the words.
            Rectangle {
                width: parent.width
                height: Math.max(1, strike.lineWidth)
                y: parent.baselineOffset - strike.strikeOutPosition - height / 2
                color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.7)
            }
            FontMetrics {
                id: strike
                font: heardText.font
            }
        }
        Item {
            visible: root.trails
            width: 14
            height: 14
            anchors.verticalCenter: parent.verticalCenter
            Text {
                visible: root.hovering
                anchors.centerIn: parent
                text: Kit.glyph("xmark")
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font.pointSize: 9 * Theme.pointScale
                font.bold: true
                Accessible.role: Accessible.Button
                Accessible.name: root.removeName
                C.ToolTip.visible: removeHover.hovered
                C.ToolTip.text: root.removeHelp
                HoverHandler { id: removeHover; cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: root.remove() }
            }
            Text {
                visible: !root.hovering && root.learned
                anchors.centerIn: parent
                text: Kit.glyph("sparkles")
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font.pointSize: 10 * Theme.pointScale
                font.weight: Font.DemiBold
                Accessible.name: root.learnedName
            }
        }
    }
}

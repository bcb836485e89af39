import QtQuick
import Brenvix

// What was said last time: one row per line of the notes, the first led by
// where they came from.
//   MeetingBriefLastTime { rows: <lastTimeRows>; layout: ...; soft: <secondary>; faint: <source colour> }
Column {
    id: root
    required property var rows
    required property var layout
    required property color soft
    required property color faint
    property string sourceJoin: " \u00B7 "

    spacing: layout.lastTimeSpacing

    Repeater {
        model: root.rows
        delegate: Text {
            id: line
            required property var modelData
            width: root.width
            wrapMode: Text.Wrap
            maximumLineCount: root.layout.itemLines
            elide: Text.ElideRight
            // The source leads the first line in its fainter ink; the two
            // wrap as one text.
            textFormat: Text.StyledText
            color: root.soft
            font.pointSize: root.layout.lineSize * Theme.pointScale
            text: Kit.ledText(line.modelData.source !== "" ? line.modelData.source + root.sourceJoin : "", root.faint,
                              line.modelData.line)
            Accessible.name: (line.modelData.source !== "" ? line.modelData.source + root.sourceJoin : "")
                             + line.modelData.line
        }
    }
}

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
            textFormat: Text.PlainText
            color: root.soft
            font.pointSize: root.layout.lineSize * Theme.pointScale
            text: line.modelData.line
            leftPadding: source.visible ? source.implicitWidth : 0
            Text {
                id: source
                visible: line.modelData.source !== ""
                text: line.modelData.source + root.sourceJoin
                textFormat: Text.PlainText
                color: root.faint
                font: line.font
            }
        }
    }
}

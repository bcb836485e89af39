import QtQuick

// The next meeting: its name and time, and what is owed before it starts.
Row {
    id: line
    required property var entry
    required property var meeting
    property real fontSize: entry.m.captionFont
    // The plain look's caption in its medium weight; the glass look's block
    // is semibold.
    property int weight: Font.Medium
    property color ink: entry.ink
    property color owedInk: entry.dusk
    property bool showIcon: true
    // The widest the line may be; the name gives way first.
    property real maxWidth: entry.m.largeMeetingWidth
    spacing: 4
    WidgetText {
        visible: line.showIcon
        text: line.meeting.glyph
        color: line.meeting.iconColor
        font.pixelSize: line.fontSize
    }
    Column {
        spacing: 1
        Row {
            WidgetText {
                width: Math.min(implicitWidth, line.maxWidth - timeText.implicitWidth - (line.showIcon ? 20 : 0))
                text: line.meeting.name
                color: line.ink
                font.pixelSize: line.fontSize
                font.weight: line.weight
            }
            WidgetText {
                id: timeText
                text: line.meeting.time
                color: line.ink
                font.pixelSize: line.fontSize
                font.weight: line.weight
                elide: Text.ElideNone
            }
        }
        WidgetText {
            visible: line.meeting.owed !== ""
            text: line.meeting.owed
            color: line.owedInk
            font.pixelSize: line.fontSize
            font.weight: line.weight
        }
    }
}

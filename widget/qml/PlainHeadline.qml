import QtQuick

// The count that needs the user, or "Clear": stacked (small and medium) or
// with its words on one line (large).
Column {
    id: headline
    required property var entry
    property bool oneLine: false
    spacing: 1
    WidgetText {
        text: headline.entry.count
        color: headline.entry.clear ? headline.entry.ok : headline.entry.ink
        font.pixelSize: headline.entry.clear ? headline.entry.m.clearFont : headline.entry.m.bigNumberFont
        font.family: headline.entry.clear ? "serif" : font.family
        font.weight: Font.DemiBold
    }
    WidgetText {
        visible: !headline.oneLine || headline.entry.clear
        text: headline.entry.needYou
        color: headline.entry.inkSoft
        font.pixelSize: headline.entry.m.captionFont
    }
    WidgetText {
        visible: !headline.oneLine && headline.entry.minutes !== ""
        text: headline.entry.minutes
        color: headline.entry.inkFaint
        font.pixelSize: headline.entry.m.captionFont
    }
    Row {
        visible: headline.oneLine && !headline.entry.clear
        WidgetText {
            text: headline.entry.needYou
            color: headline.entry.inkSoft
            font.pixelSize: headline.entry.m.captionFont
        }
        WidgetText {
            text: headline.entry.minutesRun
            color: headline.entry.inkFaint
            font.pixelSize: headline.entry.m.captionFont
        }
    }
}

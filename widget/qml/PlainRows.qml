import QtQuick

// The rows of the plain look, with the overflow line, or the sentence that
// stands in their place.
Column {
    id: rows
    required property var entry
    signal opened(string link)
    spacing: entry.m.rowListSpacing
    Repeater {
        model: rows.entry.rows
        delegate: PlainRow {
            width: rows.width
            entry: rows.entry
            onOpened: link => rows.opened(link)
        }
    }
    WidgetText {
        visible: rows.entry.overflow !== ""
        leftPadding: rows.entry.m.overflowIndent
        width: rows.width
        text: rows.entry.overflow
        color: rows.entry.inkFaint
        font.pixelSize: rows.entry.m.overflowFont
    }
    WidgetText {
        visible: rows.entry.rowsNote !== ""
        width: rows.width
        maximumLineCount: 4
        text: rows.entry.rowsNote
        color: rows.entry.inkSoft
        font.pixelSize: rows.entry.m.captionFont
    }
}

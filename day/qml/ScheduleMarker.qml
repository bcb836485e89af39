import QtQuick
import Brenvix

// A schedule row's marker (ScheduleMarkerDrawing.Meeting, Free, Held or
// Busy), with the space above it that lines it up with the row's first
// text line. Not read out.
Item {
    id: root
    property int kind: ScheduleMarkerDrawing.Meeting

    implicitWidth: glyph.side
    implicitHeight: glyph.above + glyph.side
    Accessible.ignored: true

    ScheduleMarkerDrawing {
        id: glyph
        y: above
        width: side
        height: side
        kind: root.kind
        dark: Appearance.dark
        highContrast: Appearance.highContrast
    }
}

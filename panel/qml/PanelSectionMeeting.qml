import QtQuick
import Brenvix

// The meeting of the moment, as its strip.
Item {
    id: root
    property var row
    property Item list
    implicitHeight: strip.implicitHeight

    MeetingStrip {
        id: strip
        width: root.width
        strip: root.row ? root.row.meeting : null
    }
}

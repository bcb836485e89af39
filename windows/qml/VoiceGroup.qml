import QtQuick
import Brenvix

// A rounded group of rows (VoiceGroupRow, VoiceSwitch), top to bottom, with
// a hairline above every row but the first.
Rectangle {
    id: root
    required property PageLookView look
    default property alias rows: column.data
    implicitHeight: column.height
    radius: look.groupRadius
    color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, look.groupFillOpacity)

    Column {
        id: column
        width: root.width
    }
}

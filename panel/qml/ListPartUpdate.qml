import QtQuick
import Brenvix

// The update notice, where the list puts its part.
Item {
    id: part
    property var row
    property Item list
    implicitHeight: notice.implicitHeight + (row ? row.topPadding : 0)
    UpdateNotice {
        id: notice
        y: parent.row ? parent.row.topPadding : 0
        width: parent.width
        notice: part.list.sections ? part.list.sections.updateNotice : null
    }
}

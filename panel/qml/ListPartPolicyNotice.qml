import QtQuick
import Brenvix

// The updated policy's notice, where the list puts its part.
Item {
    id: part
    property var row
    property Item list
    implicitHeight: notice.implicitHeight + (row ? row.topPadding : 0)
    PolicyNotice {
        id: notice
        y: parent.row ? parent.row.topPadding : 0
        width: parent.width
        notice: part.list.sections.policyNotice
    }
}

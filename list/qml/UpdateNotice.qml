import QtQuick
import Brenvix

// Still missing: the view; until it comes it takes no room.
Item {
    id: root
    property UpdateNoticeModel notice: null
    implicitHeight: 0
    visible: notice !== null && notice.shown
}

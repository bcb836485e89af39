import QtQuick
import Brenvix

// One row of a VoiceGroup: padded at the sides, at least 46 points high,
// under a hairline unless it is the group's first row.
Item {
    id: root
    required property PageLookView look
    default property alias content: body.data
    width: parent ? parent.width : 0
    height: Math.max(look.groupRowHeight, body.childrenRect.height)
    // Under a hairline unless first; a list's rows say so themselves.
    property bool divided: Positioner.index > 0

    Rectangle {
        visible: root.divided
        x: root.look.groupPadding
        width: root.width - x
        height: 1
        color: Paper.inkSoft
        opacity: root.look.groupDividerOpacity
    }
    Item {
        id: body
        x: root.look.groupPadding
        width: root.width - 2 * root.look.groupPadding
        height: root.height
    }
}

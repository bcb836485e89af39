import QtQuick
import Brenvix

// The frame of a home's page: its header inset from the leading edge as the
// look says, over the page's content.
// Still missing: the glass page frame with its own surface and header band;
// until it exists the page lies straight on the window's sky.
Item {
    id: root
    required property PageLookView look
    // The header, laid out by the page block that owns the frame.
    property alias header: headerSlot.data
    default property alias content: body.data
    readonly property real headerWidth: width - 2 * look.headerLeading

    Item {
        id: headerSlot
        x: root.look.headerLeading
        y: root.look.headerTop
        width: root.headerWidth
        height: childrenRect.height
    }
    Item {
        id: body
        anchors.top: headerSlot.bottom
        anchors.topMargin: root.look.headerSpacing
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}

import QtQuick
import Brenvix

// The frame of a page beside the list: its header inset from the leading
// edge as the look says, over the page's content. In the glass look the
// header lies straight on the sky, in a band 108 high (its content at the
// band's foot) or, with `growsDown`, at its natural height from a fixed
// top; the content lies in a glass pane below it.
Item {
    id: root
    required property PageLookView look
    property bool growsDown: false
    // The header, laid out by the page block that owns the frame.
    property alias header: headerSlot.data
    default property alias content: body.data
    // Where the content lies, for a page that moves its body into the frame.
    readonly property Item contentArea: body
    readonly property real headerWidth: width - look.headerLeading
                                        - (look.glass ? GlassKit.headerTrailing : look.headerLeading)
    // The ink and sky-pill colour for what the header draws.
    readonly property color ink: look.headerInk
    readonly property color pill: look.pill

    Item {
        id: band
        visible: root.look.glass
        width: parent.width
        height: root.growsDown ? GlassKit.growsDownTop + Math.max(GlassKit.headerBand, headerSlot.height
                                                                  + GlassKit.headerBelow)
                               : GlassKit.headerBand
    }
    Item {
        id: headerSlot
        x: root.look.headerLeading
        y: !root.look.glass ? root.look.headerTop
           : root.growsDown ? GlassKit.growsDownTop
           : GlassKit.headerBand - GlassKit.headerBelow - height
        width: root.headerWidth
        height: childrenRect.height
    }
    GlassPane {
        id: pane
        visible: root.look.glass
        x: GlassKit.paneLeading
        y: band.height + GlassKit.paneAbove
        width: parent.width - GlassKit.paneLeading - GlassKit.paneTrailing
        height: parent.height - y - GlassKit.paneBelow
    }
    Item {
        id: body
        x: root.look.glass ? pane.x : 0
        y: root.look.glass ? pane.y : headerSlot.y + headerSlot.height + root.look.headerSpacing
        width: root.look.glass ? pane.width : parent.width
        height: parent.height - y - (root.look.glass ? GlassKit.paneBelow : 0)
        clip: root.look.glass
    }
}

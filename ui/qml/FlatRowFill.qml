import QtQuick
import Brenvix

// The fill behind a flat row of the glass look: soft while hovered, a
// little stronger while selected.
Rectangle {
    property bool selected: false
    property bool hovering: false

    radius: GlassKit.rowRadius
    color: GlassKit.rowFill(Paper.inkSoft, selected, hovering)
}

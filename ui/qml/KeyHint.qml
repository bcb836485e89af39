import QtQuick
import Brenvix

// A key cap: the key's name in a thin rounded outline; not read out. The
// outline is painted as every card's border is: the scene graph's own
// rectangle loses a border under a point on a side that falls between
// pixels where the software renderer draws it.
CardSurface {
    id: root

    property string key
    // The cap's colours: the kit's unless a view that draws in a look of its
    // own gives them.
    property color ink: look.ink
    property color stroke: look.stroke

    implicitWidth: label.implicitWidth + 2 * look.paddingX
    implicitHeight: label.implicitHeight + 2 * look.paddingY
    radii: [4]
    border: root.stroke
    borderWidth: look.strokeWidth
    Accessible.ignored: true

    KitLook {
        id: look
        style: KitLook.KeyHint
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: root.key
        textFormat: Text.PlainText
        color: root.ink
        font.pointSize: 10 * Theme.pointScale
        font.weight: Font.Medium
    }
}

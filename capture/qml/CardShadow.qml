import QtQuick
import Brenvix

// A soft black shadow round a card `cardWidth` × `cardHeight` with corners
// `cardRadius`, deeper below than above, drawn as fine rings outside the
// card's edge (the card's own tint stays clear of it). It needs no shader,
// so it shows whatever draws the window. Lay it at the card's place.
//   CardShadow { cardWidth: ...; cardHeight: ...; cardRadius: 18 }
Item {
    id: root
    property real cardWidth
    property real cardHeight
    property real cardRadius
    // How far it reaches at the sides, and how dark it is at the edge.
    property int reach: 10
    property real depth: 0.11

    Repeater {
        model: root.reach
        delegate: Rectangle {
            required property int index
            readonly property real step: index + 1
            x: -step
            y: -step * 0.7
            width: root.cardWidth + 2 * step
            height: root.cardHeight + step * 2
            radius: root.cardRadius + step
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, root.depth * Math.pow(1 - index / root.reach, 2))
        }
    }
}

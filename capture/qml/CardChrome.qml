import QtQuick
import Brenvix

// The floating card of the top-of-screen panel, for a screen without a
// notch to grow from: its content `cardWidth` wide (340 unless the card
// gives its own) on a rounded glass tint that follows the sky (dark at dusk
// and at night, white otherwise) with a fine light border, and its shadow
// drawn in a margin round it; square and opaque, without a shadow, where
// the window cannot be see-through.
//   CardChrome { dark: <sky is dark>; opaque: <no compositor>; cardWidth: 340; padding: 12; <content> }
Item {
    id: root
    // The sky behind the card is dusk or night: the host's view works it out
    // for the card's moment.
    required property bool dark
    property bool opaque: false
    property real cardWidth: 340
    // Between the card's edge and its content.
    property real padding: 12
    // The shadow's room on every side (the panel's window keeps it too).
    readonly property real shadowMargin: opaque ? 0 : CardChromeLook.shadowMargin
    // The card itself, inside the shadow's margin.
    readonly property alias card: card
    // The words' colour on this tint.
    readonly property color ink: dark ? "#ffffff" : "#000000"
    default property alias content: inner.data

    implicitWidth: cardWidth + 2 * shadowMargin
    implicitHeight: inner.height + 2 * padding + 2 * shadowMargin

    // A soft shadow, deeper below the card; made only while the card shows.
    Loader {
        active: !root.opaque && root.visible && root.opacity > 0
        x: root.shadowMargin
        y: root.shadowMargin
        sourceComponent: CardShadow {
            cardWidth: card.width
            cardHeight: card.height
            cardRadius: card.radius
        }
    }
    // Painted, so that the software renderer draws the half-point border on
    // the trailing and bottom edges too.
    CardSurface {
        id: card
        readonly property real radius: root.opaque ? 0 : 18
        x: root.shadowMargin
        y: root.shadowMargin
        width: root.cardWidth
        height: inner.height + 2 * root.padding
        radii: [radius]
        fill: root.dark ? Qt.rgba(22 / 255, 28 / 255, 34 / 255, root.opaque ? 1 : 0.78)
                        : Qt.rgba(1, 1, 1, root.opaque ? 1 : 0.78)
        borderWidth: 0.5
        border: Qt.rgba(1, 1, 1, root.dark ? 0.10 : 0.45)
    }
    Item {
        id: inner
        x: root.shadowMargin + root.padding
        y: root.shadowMargin + root.padding
        width: root.cardWidth - 2 * root.padding
        height: childrenRect.height
    }
}

import QtQuick
import Brenvix

// The steps ring at the end of a card's head (LoopCardHead.qml), read from
// its file only for a card that shows one.
CountdownRing {
    id: ring
    required property LoopCardView card

    size: 18
    fraction: ring.card.stepsTotal > 0 ? ring.card.stepsDone / ring.card.stepsTotal : 0
    Accessible.name: ring.card.stepsDone + " of " + ring.card.stepsTotal
}

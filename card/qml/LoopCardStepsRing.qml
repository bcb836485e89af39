import QtQuick
import Brenvix

// The steps ring at the end of a card's head (LoopCardHead.qml), read from
// its file only for a card that shows one: the hand-off's own ring of the
// steps done.
StepsRing {
    id: ring
    required property LoopCardView card

    done: ring.card.stepsDone
    total: ring.card.stepsTotal
    label: ring.card.stepsRingLabel
}

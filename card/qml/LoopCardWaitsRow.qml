import QtQuick
import Brenvix

// The row of a follow-up on GitHub, Linear or Calendar: the waits.
LoopCardWaits {
    property LoopCardView card: null
    property string row
    choices: card ? card.choices : null
}

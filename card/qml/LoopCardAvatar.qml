import QtQuick
import Brenvix

// A card head's face or initials (LoopCardHead.qml), read from its file only
// for a card that shows one.
Avatar {
    id: face
    required property LoopCardView card

    name: face.card.avatarName
    symbol: face.card.avatarSymbol
    photo: face.card.avatarPhoto
    size: parent ? parent.width : 0
}

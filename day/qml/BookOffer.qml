import QtQuick
import Brenvix

// The quiet "Today's page" button that opens the day book, at its own size.
QuietButton {
    id: root
    // The offer (BookOfferModel).
    required property var offer
    text: offer.title
    symbol: offer.symbol
    tint: Paper.sea
    help: offer.help
    onClicked: offer.open()
}

import QtQuick
import Brenvix

// The book's offer, centred across the column at its own size.
Item {
    id: part
    property var row
    property Item list
    implicitHeight: offerButton.implicitHeight + (row ? row.topPadding : 0)
    BookOffer {
        id: offerButton
        y: parent.row ? parent.row.topPadding : 0
        anchors.horizontalCenter: parent.horizontalCenter
        offer: part.list.sections.bookOffer
    }
}

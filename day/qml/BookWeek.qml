import QtQuick
import Brenvix

// The day book's week page: the week's review and, from two clear days of
// the last five, the streak pill. Without a review the page is empty.
Column {
    id: root
    // BookWeekModel.
    required property var page
    // bookPiecesLayout.
    required property var pieces

    spacing: page.layout.groupSpacing

    Loader {
        active: root.page.card !== null
        visible: active
        width: parent.width
        sourceComponent: WeekReviewCard { card: root.page.card }
    }
    BrenvixPill { visible: root.page.streakLine !== ""; size: root.pieces; text: root.page.streakLine }
}

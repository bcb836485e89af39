import QtQuick
import Brenvix

// The day book's page of one past day: what it added up to, the pill when
// it ended clear, then every entry of the day.
Column {
    id: root
    // BookDayModel.
    required property var page
    // bookPiecesLayout.
    required property var pieces
    readonly property var size: page.layout

    spacing: size.groupSpacing

    Column {
        visible: root.page.numbersLine !== "" || root.page.reachedBrenvix
        width: parent.width
        spacing: root.size.spacing
        Text {
            visible: root.page.numbersLine !== ""
            width: parent.width
            text: root.page.numbersLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.ink
            font: Theme.font(Theme.BodyFont)
        }
        BrenvixPill { visible: root.page.reachedBrenvix; size: root.pieces; text: root.page.texts.reached }
    }
    Column {
        width: parent.width
        spacing: root.size.entriesSpacing
        BookHeading { size: root.pieces; title: root.page.texts.happened; trailing: root.page.entriesCount }
        BookEntries { width: parent.width; entries: root.page.entries }
    }
}

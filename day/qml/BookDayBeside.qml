import QtQuick
import Brenvix

// A past day's side pane of the day book: its numbers, the clear-day pill
// when the day ended clear, and what happened that day.
Column {
    id: root
    // The pane (BookDayBesideModel).
    required property var pane
    readonly property var size: pane.layout
    readonly property var texts: pane.texts

    spacing: size.paneSpacing

    BookNumbers {
        visible: root.pane.numbersText !== ""
        width: root.width
        size: root.size
        text: root.pane.numbersText
    }
    BrenvixPill {
        visible: root.pane.reachedBrenvix
        size: root.size.pieces
        text: root.texts.reached
    }
    Column {
        visible: root.pane.showsEntries
        width: root.width
        spacing: root.size.sectionSpacing
        BookHeading { size: root.size.pieces; title: root.texts.happenedHeading }
        BookEntries { width: parent.width; entries: root.pane.entries }
    }
    BookQuietLine {
        visible: !root.pane.showsEntries
        width: root.width
        size: root.size
        text: root.texts.quiet
    }
}

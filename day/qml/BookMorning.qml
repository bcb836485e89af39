import QtQuick
import Brenvix

// The day book's morning page: while you were away, the week ahead, what
// the day starts with, and whom you'll see today.
Column {
    id: root
    // BookMorningModel.
    required property var page
    // bookPiecesLayout.
    required property var pieces
    readonly property var size: page.layout
    readonly property var t: page.texts

    spacing: size.sectionSpacing

    Column {
        width: parent.width
        spacing: root.size.spacing
        BookHeading { size: root.pieces; title: root.t.away }
        Row {
            width: parent.width
            spacing: 6
            Text {
                id: awayMark
                visible: !root.page.awaySoft
                text: Kit.glyph("clock.arrow.circlepath")
                color: Paper.ink
                font: Theme.font(Theme.BodyFont)
            }
            Text {
                width: parent.width - (awayMark.visible ? awayMark.width + parent.spacing : 0)
                text: root.page.awayLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: root.page.awaySoft ? Paper.inkSoft : Paper.ink
                font: Theme.font(Theme.BodyFont)
            }
        }
    }
    Column {
        visible: root.page.weekAheadLine !== ""
        width: parent.width
        spacing: root.size.spacing
        BookHeading { size: root.pieces; title: root.t.weekAhead }
        Row {
            width: parent.width
            spacing: 6
            Text { id: calendarMark; text: Kit.glyph("calendar"); color: Paper.ink; font: Theme.font(Theme.BodyFont) }
            Text {
                width: parent.width - calendarMark.width - parent.spacing
                text: root.page.weekAheadLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Paper.ink
                font: Theme.font(Theme.BodyFont)
            }
        }
    }
    Column {
        visible: root.page.startingWith !== null
        width: parent.width
        spacing: root.size.startSpacing
        BookHeading { size: root.pieces; title: root.t.startingWith }
        Loader {
            active: root.page.startingWith !== null
            width: parent.width
            sourceComponent: BookOpenRow { row: root.page.startingWith }
        }
        Row {
            visible: root.page.note !== ""
            width: parent.width
            spacing: 6
            Text { id: noteMark; text: Kit.glyph("pencil.line"); color: Paper.inkSoft; font: Theme.font(Theme.CaptionFont) }
            Text {
                width: parent.width - noteMark.width - parent.spacing
                text: root.page.note
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Paper.inkSoft
                font: Theme.font(Theme.CaptionFont)
            }
        }
    }
    Column {
        visible: root.page.showsSeeing
        width: parent.width
        spacing: root.size.spacing
        BookHeading { size: root.pieces; title: root.t.seeing }
        BookSeeingList { width: parent.width; seeing: root.page.seeing }
    }
}

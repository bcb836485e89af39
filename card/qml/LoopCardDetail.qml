import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The detail content of a card: one view per present slot, in the card's
// order, placed in the caller's column. Outside text is plain text, or
// styled text that the card escaped; no link or picture in it loads.
Column {
    id: root

    required property LoopCardView card

    // The slots before the newer-copy note; the note, on a view that stays
    // so that it fades in and out; the slots after it up to the draft; the
    // draft's own (whose views stay while the other slots change, so that an
    // open editor is left alone); and the slots after the draft.
    Repeater {
        model: root.card.detailSlots.filter(s => s.part === "beforeNewerCopy")
        delegate: slotView
    }
    LoopCardNewerCopy {
        width: root.width
        entry: root.card.newerNote
    }
    Repeater {
        model: root.card.detailSlots.filter(s => s.part === "beforeDraft")
        delegate: slotView
    }
    Repeater {
        model: root.card.draft.entries
        LoopCardDraft {
            required property var modelData
            width: root.width
            card: root.card
            entry: modelData
        }
    }
    Repeater {
        model: root.card.detailSlots.filter(s => s.part === "afterDraft")
        delegate: slotView
    }

    Component {
        id: slotView
        Loader {
            id: slot
            required property var modelData
            width: root.width
            sourceComponent: modelData.work ? workSlot
                           : modelData.kind === "message" ? (modelData.hasBox ? sourceBox : quote)
                           : modelData.kind === "meetingNotes" ? quote
                           : modelData.kind === "threadBrief" ? brief
                           : modelData.kind === "replyTargetNote" && modelData.label === "recipients" ? recipients
                           : modelData.kind === "stillWaiting" ? stillWaiting
                           : modelData.kind === "recapRecipients" ? recapRecipients
                           : modelData.kind === "heldOff" ? heldOff
                           : modelData.kind === "pickedTimes" ? pickedTimes
                           : notice
        }
    }

    Component {
        id: quote
        MessageQuote {
            width: parent ? parent.width : 0
            text: parent.modelData.text
            folded: parent.modelData.folded
            label: parent.modelData.label
            lines: parent.modelData.lines > 0 ? parent.modelData.lines : 4
        }
    }

    Component {
        id: recipients
        LoopCardRecipientsNote {
            width: parent ? parent.width : 0
            card: root.card
            entry: parent.modelData
        }
    }

    // The notes with answers of their own: the still-waiting box, a recap's
    // recipients, a held-off promise.
    Component {
        id: stillWaiting
        LoopCardStillWaiting {
            width: parent ? parent.width : 0
            card: root.card
            entry: parent.modelData
        }
    }
    Component {
        id: recapRecipients
        LoopCardRecapRecipients {
            width: parent ? parent.width : 0
            card: root.card
            entry: parent.modelData
        }
    }
    Component {
        id: heldOff
        LoopCardHeldOff {
            width: parent ? parent.width : 0
            card: root.card
            entry: parent.modelData
        }
    }
    Component {
        id: pickedTimes
        LoopCardPickedTimeRow {
            width: parent ? parent.width : 0
            card: root.card
        }
    }

    Component {
        id: brief
        ThreadBriefView {
            width: parent ? parent.width : 0
            brief: root.card.threadBrief
            glassSea: root.card.glassSea
            // Fades in when the brief arrives.
            opacity: 0
            Component.onCompleted: opacity = 1
            Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        }
    }

    Component {
        id: notice
        Row {
            id: row
            readonly property var entry: parent.modelData
            readonly property color ink: entry.kind === "paymentWarning" ? Paper.coral
                                       : entry.kind === "paidHint" || entry.kind === "reasoning" ? Paper.sea
                                       : Theme.inkSecondary
            width: parent ? parent.width : 0
            spacing: 5
            Text {
                id: glyph
                visible: row.entry.symbol !== ""
                text: Kit.glyph(row.entry.symbol)
                textFormat: Text.PlainText
                color: row.ink
                font.pointSize: Theme.captionSize * Theme.pointScale
                Accessible.ignored: true
            }
            Column {
                width: row.width - (glyph.visible ? glyph.width + row.spacing : 0)
                spacing: 2
                Text {
                    width: parent.width
                    text: row.entry.text
                    textFormat: Text.PlainText
                    wrapMode: row.entry.lines === 1 ? Text.NoWrap : Text.Wrap
                    elide: row.entry.kind === "paidHint" ? Text.ElideRight
                         : row.entry.lines === 1 ? Text.ElideMiddle : Text.ElideNone
                    maximumLineCount: row.entry.lines === 1 ? 1 : 1000
                    color: row.ink
                    font.family: row.entry.kind === "reasoning" ? "monospace" : Qt.application.font.family
                    font.pointSize: (row.entry.kind === "reasoning" ? 10.5
                                     : row.entry.kind === "stillWaiting" ? 12.5 : Theme.captionSize) * Theme.pointScale
                    font.weight: row.entry.kind === "stillWaiting" ? Font.Medium : Font.Normal
                }
                Text {
                    visible: row.entry.detail !== ""
                    width: parent.width
                    text: row.entry.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
            }
        }
    }

    Component {
        id: workSlot
        LoopCardWorkSlot {
            width: parent ? parent.width : 0
            card: root.card
            entry: parent.modelData
        }
    }

    Component {
        id: sourceBox
        LoopCardSourceBox {
            width: parent ? parent.width : 0
            card: root.card
            entry: parent.modelData
        }
    }
}

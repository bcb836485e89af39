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
    // draft's own; and the slots after the draft. Each run is a list of rows
    // by slot: a slot's view stays while the other slots change (an
    // unfolded quote stays unfolded, an open editor is left alone, a brief
    // fades in once, as it arrives).
    Repeater {
        model: root.card.slotsBeforeNewerCopy
        delegate: SlotView { rows: root.card.slotsBeforeNewerCopy }
    }
    LoopCardNewerCopy {
        width: root.width
        entry: root.card.newerNote
    }
    Repeater {
        model: root.card.slotsBeforeDraft
        delegate: SlotView { rows: root.card.slotsBeforeDraft }
    }
    Repeater {
        model: root.card.draft.entries
        LoopCardDraft {
            width: root.width
            card: root.card
        }
    }
    Repeater {
        model: root.card.slotsAfterDraft
        delegate: SlotView { rows: root.card.slotsAfterDraft }
    }

    // One slot's view. A slot that leaves with a fade stays, showing what it
    // last showed, until its view tells that the fade ended; then its row
    // goes.
    component SlotView: Loader {
        id: slot
        required property var entry
        required property string rowId
        property CardSlotRows rows
        width: root.width
        Connections {
            target: slot.item
            ignoreUnknownSignals: true
            function onGone() { slot.rows.exitEnded(slot.rowId) }
        }
        sourceComponent: entry.work ? workSlot
                           : entry.kind === "message" ? (entry.hasBox ? sourceBox : quote)
                           : entry.kind === "meetingNotes" ? quote
                           : entry.kind === "threadBrief" ? brief
                           : entry.kind === "replyTargetNote" && entry.label === "recipients" ? recipients
                           : entry.kind === "stillWaiting" ? stillWaiting
                           : entry.kind === "recapRecipients" ? recapRecipients
                           : entry.kind === "heldOff" ? heldOff
                           : entry.kind === "pickedTimes" ? pickedTimes
                           : notice
    }

    Component {
        id: quote
        MessageQuote {
            width: parent ? parent.width : 0
            text: parent.entry.text
            folded: parent.entry.folded
            label: parent.entry.label
            lines: parent.entry.lines > 0 ? parent.entry.lines : 4
        }
    }

    Component {
        id: recipients
        LoopCardRecipientsNote {
            width: parent ? parent.width : 0
            card: root.card
            entry: parent.entry
        }
    }

    // The notes with answers of their own: the still-waiting box, a recap's
    // recipients, a held-off promise.
    Component {
        id: stillWaiting
        LoopCardStillWaiting {
            width: parent ? parent.width : 0
            card: root.card
            entry: parent.entry
        }
    }
    Component {
        id: recapRecipients
        LoopCardRecapRecipients {
            width: parent ? parent.width : 0
            card: root.card
            entry: parent.entry
        }
    }
    Component {
        id: heldOff
        LoopCardHeldOff {
            width: parent ? parent.width : 0
            card: root.card
            entry: parent.entry
        }
    }
    Component {
        id: pickedTimes
        LoopCardPickedTimeRow {
            width: parent ? parent.width : 0
            card: root.card
        }
    }

    // The thread brief fades in when it arrives and out, with its last
    // facts, when it goes.
    Component {
        id: brief
        ThreadBriefView {
            id: briefView
            readonly property bool leaving: parent !== null && parent.entry.leaving === true
            enabled: !leaving
            property bool arrived: false
            signal gone()
            width: parent ? parent.width : 0
            brief: root.card.threadBrief
            showing: true
            opacity: arrived && !leaving ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
            onOpacityChanged: if (leaving && opacity === 0) gone()
            Component.onCompleted: {
                arrived = true
                if (leaving) Qt.callLater(() => briefView.gone())
            }
        }
    }

    Component {
        id: notice
        Row {
            id: row
            readonly property var entry: parent.entry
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
            entry: parent.entry
        }
    }

    Component {
        id: sourceBox
        LoopCardSourceBox {
            width: parent ? parent.width : 0
            card: root.card
            entry: parent.entry
        }
    }
}

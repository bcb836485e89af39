import QtQuick
import Brenvix

// The row of a card with nothing to reply in: for a promise follow-up
// without a thread, Write to, the Later menu and Stop waiting; for a card
// whose reply would reach nobody, Done or Stop waiting, the Later menu,
// Dismiss (a reply in the classic look) and the extras.
LoopCardReplyRow {
    kind: ReplyRowView.Closing
}

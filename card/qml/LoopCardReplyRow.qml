import QtQuick
import QtQuick.Layouts
import Brenvix

// The row under a reply-like card: the main group (Send and Edit, Draft a
// reply, or Reply in), Fix in, the Later menu, one closing button, and the
// extras; for a follow-up whose mail bounced, Open in Gmail, the Later menu
// and Stop waiting. Every title, help and choice is the row object's.
RowLayout {
    id: root

    property LoopCardView card: null
    // The row's name as the card gives it ("reply", "bounced"...).
    property string row
    // Which of the rows of the row object (the closing rows share this one).
    property int kind: ReplyRowView.Reply

    readonly property var choices: card ? card.choices : null

    spacing: replyRow.spacing

    ReplyRowView {
        id: replyRow
        card: root.card
        row: root.kind
    }

    Repeater {
        model: replyRow.lead
        LoopCardRowButton {
            required property var modelData
            Layout.alignment: Qt.AlignVCenter
            button: modelData
            rowView: replyRow
        }
    }
    LoopCardLater {
        visible: replyRow.laterMenu && root.choices !== null
        Layout.alignment: Qt.AlignVCenter
        choices: root.choices
    }
    Repeater {
        model: replyRow.closing
        LoopCardRowButton {
            required property var modelData
            Layout.alignment: Qt.AlignVCenter
            button: modelData
            rowView: replyRow
        }
    }
    Item {
        visible: !replyRow.extras
        Layout.fillWidth: true
        Layout.minimumWidth: replyRow.minSpacer
    }
    // The extras, with their spacer of at least 4 points.
    LoopCardExtras {
        visible: replyRow.extras && root.choices !== null
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        choices: root.choices
    }
}

import QtQuick
import QtQuick.Layouts
import Brenvix

// The row of a meeting's recap: Send or Close this loop (its help says all
// that will happen), Edit, the Later menu, Skip, and the card's extras.
// Every title, help and choice is the row object's.
RowLayout {
    id: root

    property LoopCardView card: null
    property string row

    readonly property var choices: card ? card.choices : null

    spacing: recapRow.spacing

    PromiseRowView {
        id: recapRow
        card: root.card
        row: PromiseRowView.Recap
    }

    Repeater {
        model: recapRow.lead
        LoopCardRowButton {
            required property var modelData
            Layout.alignment: Qt.AlignVCenter
            // Kept at its own size: a title is never squeezed.
            Layout.minimumWidth: implicitWidth
            button: modelData
            rowView: recapRow
        }
    }
    LoopCardLater {
        visible: recapRow.laterMenu && root.choices !== null
        Layout.alignment: Qt.AlignVCenter
        choices: root.choices
    }
    Repeater {
        model: recapRow.closing
        LoopCardRowButton {
            required property var modelData
            Layout.alignment: Qt.AlignVCenter
            // Kept at its own size: a title is never squeezed.
            Layout.minimumWidth: implicitWidth
            button: modelData
            rowView: recapRow
        }
    }
    // The extras, with their spacer of at least 4 points.
    LoopCardExtras {
        visible: recapRow.extras && root.choices !== null
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        choices: root.choices
    }
}

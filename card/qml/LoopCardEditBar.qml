import QtQuick
import QtQuick.Layouts
import Brenvix

// The bar under a draft being edited: Save, Cancel and, at the trailing
// edge, "esc to cancel". The text being typed is the card's, kept while
// its row comes and goes.
RowLayout {
    id: root

    property LoopCardView card: null
    // The row's name as the card gives it.
    property string row

    spacing: bar.spacing

    ReplyRowView {
        id: bar
        card: root.card
        row: ReplyRowView.EditBar
    }

    Repeater {
        model: bar.lead
        LoopCardRowButton {
            required property var modelData
            Layout.alignment: Qt.AlignVCenter
            button: modelData
            rowView: bar
        }
    }
    Item { Layout.fillWidth: true }
    Text {
        Layout.alignment: Qt.AlignVCenter
        text: bar.hint
        textFormat: Text.PlainText
        color: Theme.inkSecondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
}
